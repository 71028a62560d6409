#include "QuestionRun.h"

#include <numeric>

namespace tessaro::question {

namespace {

constexpr const char* kVoidedLine = "本题已被您作废！";

} // namespace

const char* noteCaption(bool hasNote) {
    return hasNote ? "有内容" : "笔记";
}

QuestionRun::QuestionRun(store::DataModule& module, store::ReviewSource source,
                         std::function<void(const Notice&)> say, Missing missing)
    : m_module(module), m_say(std::move(say)), m_missing(missing), m_recorder(module, source),
      m_marks(module) {}

void QuestionRun::setRows(std::vector<QuestionRow> rows) {
    m_rows = std::move(rows);
    std::vector<int> all(m_rows.size());
    std::iota(all.begin(), all.end(), 0);
    setOrder(std::move(all));
    m_marks.load();
}

void QuestionRun::setOrder(std::vector<int> indexes) {
    m_order = std::move(indexes);
    m_current = 0;
}

const QuestionRow& QuestionRun::rowAt(int record) const {
    return m_rows.at(m_order.at(record - 1));
}

QuestionRow& QuestionRun::mutableRow(int record) {
    return m_rows.at(m_order.at(record - 1));
}

const QuestionRow* QuestionRun::currentRow() const {
    return m_current >= 1 && m_current <= size() ? &rowAt(m_current) : nullptr;
}

void QuestionRun::show(int record, const std::string& answer) {
    m_current = record;
    loadContent();
    showVoidState(rowAt(record));
    showAnswer(answer);
}

void QuestionRun::showAnswer(const std::string& answer) {
    const QuestionRow* row = currentRow();
    if (!row)
        return;
    m_page = store::TypePage(row->A13);
    m_state = RestoreAnswer(m_page, row->A2_1, answer);
    touch();
}

void QuestionRun::reloadContent() {
    if (currentRow()) {
        loadContent();
        touch();
    }
}

void QuestionRun::loadContent() {
    const std::string& id = rowAt(m_current).A1;
    m_content = loadQuestionContent(m_module, id);
    const auto say = [this](const char* text) {
        if (m_say)
            m_say(Notice{"错误", text, tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Error});
    };
    if (m_content.failed)
        say("无法打开试题！");
    else if (!m_content.found && m_missing == Missing::Reported)
        say("找不到该试题！");
}

void QuestionRun::showVoidState(const QuestionRow& row) {
    m_status.clear();
    m_voided = false;
    if (!m_showsVoidState)
        return;
    if (row.F1 == 1) {
        m_status = kVoidedLine;
        m_voided = true;
    } else if (row.F1 == 2) {
        m_status = "本题是您加入的题目！";
    }
}

void QuestionRun::pressOption(int index) {
    if (enabled(RunCommand::Input))
        question::pressOption(m_page, m_state, index);
}

KeyRule QuestionRun::keyRule(char key) const {
    const RunCommands now = commands();
    return question::keyRule(m_page, key, now.has(RunCommand::Previous), now.has(RunCommand::Next));
}

Comparison QuestionRun::comparison() const {
    const QuestionRow* row = currentRow();
    return compareAnswer(m_page, m_state, row ? row->A2 : std::string());
}

void QuestionRun::setRevealed(bool revealed) {
    m_revealed = revealed;
    touch();
}

void QuestionRun::setVoidable(bool voidable) {
    m_voidable = voidable;
    touch();
}

void QuestionRun::setAnswerable(bool answerable) {
    m_answerable = answerable;
    touch();
}

void QuestionRun::setPaused(bool paused) {
    m_paused = paused;
    touch();
}

RunState QuestionRun::state() const {
    RunState s;
    s.current = m_current;
    s.size = size();
    s.revealed = m_revealed;
    s.voidable = m_voidable;
    s.answerable = m_answerable;
    s.paused = m_paused;
    if (const QuestionRow* row = currentRow()) {
        s.selfAssessed = isSelfAssessed(row->A13);
        const std::size_t index = static_cast<std::size_t>(m_order.at(m_current - 1));
        s.hasExplanation =
            index < m_explained.size() ? bool(m_explained[index]) : m_content.jx.has_value();
        s.hasPoints = !isBlank(row->K[0]);
    }
    return s;
}

void QuestionRun::markVoided(bool voided) {
    m_voided = voided;
    m_status = voided ? kVoidedLine : "本题曾被作废，现已被您取消！";
    touch();
}

bool QuestionRun::hasNote() const {
    const QuestionRow* row = currentRow();
    return row && !isBlank(row->A14);
}

void QuestionRun::noteSaved(const std::string& text) {
    if (m_current < 1)
        return;
    mutableRow(m_current).A14 = text;
    touch();
}

bool QuestionRun::bookmarked(int record) const {
    return record >= 1 && record <= size() && m_marks.contains(rowAt(record).A1);
}

bool QuestionRun::toggleBookmark() {
    const QuestionRow* row = currentRow();
    if (!row)
        return false;
    const bool marked = m_marks.toggle(row->A1);
    touch();
    return marked;
}

void QuestionRun::touch() {
    if (changed)
        changed();
}

} // namespace tessaro::question
