#include "PracticeSession.h"

#include "store/AnswerTimeTable.h"
#include "store/DataModule.h"
#include "store/Durations.h"
#include "store/PlanSettingsStore.h"
#include "store/QuestionStore.h"

#include <algorithm>
#include <chrono>

namespace tessaro::practice {

using namespace question;

namespace {

/// The first count characters of UTF-8 text.
std::string leadingCharacters(const std::string& text, int count) {
    std::size_t end = 0;
    for (int taken = 0; end < text.size() && taken < count; ++taken) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

std::string verticalLabel(const std::string& caption) {
    const std::string first = leadingCharacters(caption, 1);
    const std::string second = leadingCharacters(caption.substr(first.size()), 1);
    return second.empty() ? first : first + "\n" + second;
}

} // namespace

PracticeSession::PracticeSession(store::DataModule& module, PracticeOptions options, int paperKind,
                                 store::AnswerTimeTable answerTimes)
    : m_module(module), m_paperKind(paperKind), m_answerTimes(std::move(answerTimes)),
      m_options(std::move(options)),
      m_run(module, m_options.source, [this](const Notice& notice) {
          if (notify)
              notify(notice);
      }) {
    m_run.setVoidable(true);
}

bool PracticeSession::LoadQuestionList(const store::QuestionListQuery& list) {
    store::QuestionStore questions(m_module);
    questions.clearRunAnswers();
    std::vector<QuestionRow> rows;
    m_list = list;
    questions.readList(
        list, [&rows](const store::Statement& row) { rows.push_back(readQuestionRow(row)); });
    m_filterType = -1;
    m_run.setRows(std::move(rows));
    if (m_run.rows().empty())
        return false;

    m_types.assign(1, TypeButton{0, "任意", true});
    for (const auto& type : store::PlanSettingsStore(m_module).typesByCode(m_paperKind)) {
        const bool any = std::any_of(m_run.rows().begin(), m_run.rows().end(),
                                     [&](const QuestionRow& row) { return row.A13 == type.code; });
        m_types.push_back(TypeButton{type.code, type.name, any});
    }
    applyFilter(0);
    return true;
}

void PracticeSession::start() {
    m_run.leave();
    m_panelOpen = false;
    m_started = store::Clock::current().now();
    selectType(0);
}

void PracticeSession::close() {
    if (m_closed)
        return;
    m_closed = true;
    m_gaugeOn = false;
    if (m_recite)
        return; // reading with the answers given is not study time of the log
    const std::string elapsed = stopwatchText();
    // The study time is added even when the last answer cannot be written.
    try {
        if (current() >= 1)
            MarkAnswer(current(), MarkMode::Silent);
    } catch (...) {
        m_module.AddStudyTime(elapsed);
        throw;
    }
    m_module.AddStudyTime(elapsed);
}

void PracticeSession::applyFilter(int typeCode) {
    if (typeCode == m_filterType)
        return;
    m_filterType = typeCode;
    std::vector<int> shown;
    const auto& rows = m_run.rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (typeCode == 0 || rows[i].A13 == typeCode)
            shown.push_back(i);
    m_run.setOrder(std::move(shown));
}

void PracticeSession::selectType(int index) {
    if (index < 0 || index >= static_cast<int>(m_types.size()))
        return;
    if (current() > 0)
        MarkAnswer(current(), MarkMode::Silent);
    m_run.leave();
    const TypeButton& button = m_types[index];
    const bool named = button.tag != 0 && m_options.typeOnSelfAssessedPage;
    m_typeLabel = named ? verticalLabel(button.caption) : "主\n观";
    applyFilter(button.tag);
    if (listSize() == 0) {
        m_types[index].enabled = false;
        const int previous = m_selectedType;
        if (previous >= 0 && previous != index) {
            m_selectedType = -1;
            selectType(previous);
        } else {
            m_selectedType = -1;
        }
        return;
    }
    m_selectedType = index;
    SetupGroup(GroupMove::First, listSize());
}

void PracticeSession::SetupGroup(GroupMove move, int total) {
    switch (move) {
    case GroupMove::First:
        m_groups = (total + kGroupSize - 1) / kGroupSize;
        m_total = total;
        m_groupNo = 1;
        m_previousGroupEnabled = false;
        m_nextGroupEnabled = m_groups > 1;
        m_groupFirst = 1;
        m_groupCount = std::min(total, kGroupSize);
        break;
    case GroupMove::Previous: {
        const int g = m_groupNo;
        m_groupFirst = g * kGroupSize - 2 * kGroupSize + 1;
        m_groupNo = g - 1;
        m_groupCount = kGroupSize;
        break;
    }
    case GroupMove::Next: {
        const int g = m_groupNo;
        m_groupFirst = g * kGroupSize + 1;
        m_groupNo = g + 1;
        m_groupCount = total < g * kGroupSize + kGroupSize ? total - g * kGroupSize : kGroupSize;
        break;
    }
    }
    for (int i = 0; i < kGroupSize; ++i) {
        NumberButton& button = m_numbers[i];
        if (i < m_groupCount) {
            button.enabled = true;
            button.tag = m_groupFirst + i;
            const QuestionRow& row = rowAt(button.tag);
            button.up = button.down = verdictOf(row.E2_1, row.A2);
            button.marked = m_run.bookmarked(button.tag);
        } else {
            button = NumberButton{};
        }
    }
    m_selectedNumber = -1;
    // Stepping back over a group's edge lands on the question just before, its last one.
    pressNumber(m_openOnLast ? m_groupCount - 1 : 0);
    m_openOnLast = false;
}

void PracticeSession::pressNumber(int index) {
    if (index < 0 || index >= kGroupSize || !m_numbers[index].enabled)
        return;
    m_selectedNumber = index;
    m_edited.clear();
    m_panelOpen = false;
    const int target = m_numbers[index].tag;
    ShowQuestion(current(), target);
    const QuestionRow& row = rowAt(target);
    if (row.ecount != 0 && m_options.marksEditedQuestions)
        m_edited = "本题被您修改过";
}

void PracticeSession::ShowQuestion(int previous, int target) {
    MarkAnswer(previous, MarkMode::Leaving);
    const QuestionRow& row = rowAt(target);
    m_run.show(target, shownAnswer(row));
    m_occurrence = std::to_string(row.E3 >= 1 ? row.E3 + 1 : 1);
    m_position = std::to_string(target - m_groupFirst + 1);
    showState(row);
}

std::string PracticeSession::shownAnswer(const QuestionRow& row) const {
    // In recite mode the key stands on the page.
    return m_recite ? row.A2 : row.E2_1;
}

void PracticeSession::showState(const QuestionRow& row) {
    m_gaugeFrozen = 0;
    m_gaugePausedAt.reset();
    const int at = current();
    const int index = (at % kGroupSize == 0 ? kGroupSize : at % kGroupSize) - 1;
    m_run.setVoidable(!m_recite);
    if (m_recite) {
        // The time does not run, as nothing is answered.
        m_run.setRevealed(true);
        m_gaugeOn = false;
        return;
    }
    m_run.setRevealed(!row.E2_1.empty());
    if (index >= 0 && index < kGroupSize)
        m_numbers[index].down = verdictOf(row.E2_1, row.A2);
    m_interval = m_answerTimes.intervalFor(row.A13);
    m_gaugeStart = store::Clock::current().now();
    m_run.recorder().questionShown();
    m_gaugeOn = true;
}

void PracticeSession::setRecite(bool on) {
    if (on == m_recite || m_closed)
        return;
    if (on && current() >= 1)
        MarkAnswer(current(), MarkMode::Leaving);
    m_recite = on;
    m_panelOpen = false;
    if (const QuestionRow* row = currentRow()) {
        m_run.showAnswer(shownAnswer(*row));
        showState(*row);
    }
}

void PracticeSession::toggleBookmark() {
    if (!currentRow())
        return;
    const bool marked = m_run.toggleBookmark();
    const int at = current();
    if (at >= m_groupFirst && at < m_groupFirst + m_groupCount)
        m_numbers[buttonIndexOf(at)].marked = marked;
}

void PracticeSession::questionEdited() {
    if (current() <= 0)
        return;
    QuestionRow& row = mutableRow(current());
    std::optional<QuestionRow> read;
    store::QuestionStore(m_module).readQuestion(
        row.A1, [&read](const store::Statement& st) { read = readQuestionRow(st); });
    if (!read)
        return;
    const QuestionRow& stored = *read;
    row.A2 = stored.A2;
    row.A2_1 = stored.A2_1;
    row.K = stored.K;
    row.A13 = stored.A13;
    row.ecount = stored.ecount;
    m_run.reloadContent();
    m_run.showAnswer(shownAnswer(row));
    if (!m_recite)
        m_run.setRevealed(!row.E2_1.empty());
    m_interval = m_answerTimes.intervalFor(row.A13);
    m_edited = row.ecount != 0 ? "本题被您修改过" : "";
}

void PracticeSession::MarkAnswer(int record, MarkMode mode) {
    if (record <= 0 || record > listSize())
        return;
    if (m_recite) {
        if (mode == MarkMode::Checking)
            say("提示", "背题模式不记录答题。", tessaro::ui::MsgPage::Info);
        return;
    }
    QuestionRow& row = mutableRow(record);
    const std::string answer = m_run.answer();
    m_run.recorder().RecordAnswer(row, answer);
    const bool inGroup = record >= m_groupFirst && record <= m_groupFirst + m_groupCount - 1;
    const Verdict verdict = verdictOf(answer, row.A2);
    if (!answer.empty()) {
        if (mode == MarkMode::Checking) {
            if (inGroup)
                m_numbers[buttonIndexOf(record)].down = verdict;
            m_run.setRevealed(true);
        } else if (mode == MarkMode::Leaving && inGroup) {
            m_numbers[buttonIndexOf(record)].up = verdict;
        }
        return;
    }
    if (mode == MarkMode::Checking)
        say("提示", m_options.emptyAnswerText, tessaro::ui::MsgPage::Warning);
    else if (mode == MarkMode::Leaving && inGroup)
        m_numbers[buttonIndexOf(record)].up = Verdict::Unanswered;
}

void PracticeSession::check() {
    if (current() >= 1)
        MarkAnswer(current(), MarkMode::Checking);
}

void PracticeSession::previousQuestion() {
    const int target = current() - 1;
    if (target >= m_groupFirst) {
        pressNumber(target - (m_groupNo - 1) * kGroupSize - 1);
    } else if (m_groupNo >= 2) {
        m_nextGroupEnabled = true;
        if (m_groupNo == 2)
            m_previousGroupEnabled = false;
        m_openOnLast = true;
        SetupGroup(GroupMove::Previous, m_total);
    }
}

void PracticeSession::nextQuestion() {
    const int target = current() + 1;
    if (target <= m_groupFirst + m_groupCount - 1) {
        pressNumber(target - (m_groupNo - 1) * kGroupSize - 1);
    } else if (m_groupNo < m_groups) {
        m_previousGroupEnabled = true;
        if (m_groupNo + 1 == m_groups)
            m_nextGroupEnabled = false;
        SetupGroup(GroupMove::Next, m_total);
    }
}

void PracticeSession::previousGroup() {
    if (m_groupNo < 2)
        return;
    m_nextGroupEnabled = true;
    m_previousGroupEnabled = m_groupNo > 2;
    SetupGroup(GroupMove::Previous, m_total);
}

void PracticeSession::nextGroup() {
    if (m_groupNo >= m_groups)
        return;
    m_previousGroupEnabled = true;
    m_nextGroupEnabled = m_groups - m_groupNo > 1;
    SetupGroup(GroupMove::Next, m_total);
}

KeyAction PracticeSession::handleKey(char key) {
    const KeyRule rule = m_run.keyRule(key);
    switch (rule.action) {
    case KeyAction::Previous:
        previousQuestion();
        break;
    case KeyAction::Next:
        nextQuestion();
        break;
    case KeyAction::Option:
        pressOption(rule.option);
        break;
    case KeyAction::None:
        break;
    }
    return rule.action;
}

void PracticeSession::toggleVoid() {
    if (listSize() < 1 || current() < 1 || m_recite)
        return;
    const bool voiding = !m_run.voided();
    m_run.recorder().setVoided(mutableRow(current()), voiding);
    m_run.markVoided(voiding);
}

void PracticeSession::saveNote(const std::string& text) {
    if (current() < 1)
        return;
    store::QuestionStore(m_module).saveNote(mutableRow(current()).A1, text);
    m_run.noteSaved(text);
}

Comparison PracticeSession::openComparison() {
    m_panelOpen = true;
    return m_run.comparison();
}

void PracticeSession::pauseGauge() {
    if (m_gaugeOn && !m_gaugePausedAt)
        m_gaugePausedAt = store::Clock::current().now();
}

void PracticeSession::resumeGauge() {
    if (!m_gaugePausedAt)
        return;
    m_gaugeStart += store::Clock::current().now() - *m_gaugePausedAt;
    m_gaugePausedAt.reset();
}

int PracticeSession::gauge() const {
    if (!m_gaugeOn)
        return m_gaugeFrozen;
    using namespace std::chrono;
    const auto until = m_gaugePausedAt.value_or(store::Clock::current().now());
    const auto elapsed = duration_cast<milliseconds>(until - m_gaugeStart).count();
    return static_cast<int>(std::min<long long>(kGaugeSteps, elapsed / std::max(1, m_interval)));
}

void PracticeSession::pollGauge() {
    if (m_recite || !m_gaugeOn || m_gaugePausedAt || gauge() < kGaugeSteps)
        return;
    m_gaugeOn = false;
    m_gaugeFrozen = kGaugeSteps;
    say("提示", "到时间了", tessaro::ui::MsgPage::Warning);
    if (current() >= 1) {
        QuestionRow& row = mutableRow(current());
        store::QuestionStore(m_module).markTimeUp(row.A1);
        row.csbs = "Y";
    }
}

std::string PracticeSession::stopwatchText() const {
    return store::formatStopwatch(store::secondsSince(m_started));
}

void PracticeSession::say(const std::string& title, const std::string& text,
                          tessaro::ui::MsgPage page) {
    if (notify)
        notify(Notice{title, text, tessaro::ui::MsgButtons::Ok, page});
}

} // namespace tessaro::practice
