#include "ExamSession.h"

#include "store/AnswerRule.h"
#include "store/DataModule.h"
#include "store/QuestionStore.h"
#include "store/QuestionTypes.h"
#include "store/Text.h"

#include <cstdio>

namespace tessaro::exam {

namespace {

constexpr tessaro::ui::MsgPage kErrorPage = tessaro::ui::MsgPage::Error;
const char* const kOpenError = "无法打开试卷！";

/// A score in its shortest general number form: 85, 85.5.
std::string shortNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace

const char* upPicture(GridFace face) {
    switch (face) {
    case GridFace::Answered:
        return "pic/vrelover.bmp";
    case GridFace::Right:
        return "pic/vrelyes.bmp";
    case GridFace::Wrong:
        return "pic/vrelno.bmp";
    case GridFace::NotAnswered:
        break;
    }
    return "pic/vrelup.bmp";
}

const char* downPicture(GridFace face) {
    switch (face) {
    case GridFace::Right:
        return "pic/vreldw_r.bmp";
    case GridFace::Wrong:
        return "pic/vreldw_w.bmp";
    case GridFace::Answered:
    case GridFace::NotAnswered:
        break;
    }
    return "pic/vreldw.bmp";
}

const std::array<const char*, 7>& gridPictures() {
    static const std::array<const char*, 7> pictures = {
        "pic/vrelup.bmp",   "pic/vreldw.bmp", "pic/vrelover.bmp", "pic/vrelyes.bmp",
        "pic/vreldw_r.bmp", "pic/vrelno.bmp", "pic/vreldw_w.bmp"};
    return pictures;
}

ExamSession::ExamSession(store::DataModule& module, int paperKind)
    : m_module(module), m_store(module), m_run(
                                             module, store::ReviewSource::Exam,
                                             [this](const Notice& notice) {
                                                 if (notify)
                                                     notify(notice);
                                             },
                                             question::QuestionRun::Missing::Reported),
      m_kind(paperKind) {}

void ExamSession::OpenPaper(const std::string& table, const std::string& title, PaperMode mode,
                            std::optional<double> score, const std::string& timeUsed) {
    m_table = table;
    m_title = title;
    m_mode = mode;
    m_score = score;
    m_timeUsed = timeUsed;
    m_belowPass = false;
}

bool ExamSession::LoadPaper() {
    m_loadError.clear();
    std::vector<QuestionRow> rows;
    std::vector<bool> hasExplanation;
    try {
        if (!m_store.hasPaperTable(m_table))
            throw store::DbError("no paper table " + m_table);
        if (m_mode == PaperMode::New)
            m_store.clearAnswers(m_table);
        store::Statement st = m_store.paperRows(m_table);
        while (st.step()) {
            rows.push_back(question::readQuestionRow(st));
            hasExplanation.push_back(st.integer(store::PaperStore::kHasExplanationColumn) != 0);
        }
        store::PlanSettingsStore settings(m_module);
        m_types = settings.paperTypes(m_kind);
        m_examTime = settings.examLimits().examTime;
    } catch (const store::DbError&) {
        rows.clear();
    }
    if (rows.empty()) {
        m_loadError = kOpenError;
        // A new paper that cannot be opened is of no use to anyone: it goes at once.
        if (m_mode == PaperMode::New)
            m_module.DropPaperTable(m_table);
        return false;
    }
    m_run.setRows(std::move(rows));
    m_run.setExplanations(std::move(hasExplanation));
    return true;
}

void ExamSession::applyMode() {
    const bool reviewing = m_mode == PaperMode::Old;
    m_run.setRevealed(reviewing);
    m_run.setVoidable(reviewing);
    m_run.setAnswerable(!reviewing);
    m_run.setShowsVoidState(reviewing);
}

void ExamSession::start() {
    m_run.leave();
    m_run.setPaused(false);
    applyMode();
    fillGrid();
    select(1);
    if (m_mode == PaperMode::New) {
        m_stopwatch.restart();
        m_ticking = true;
    } else {
        m_stopwatch.reset();
        m_ticking = false;
    }
}

std::string ExamSession::caption() const {
    return m_mode == PaperMode::New ? "正在答卷" : "查阅试卷";
}

std::string ExamSession::scoreText() const {
    return "得分：" + (m_score ? shortNumber(*m_score) + " 分" : std::string("未评分"));
}

void ExamSession::fillGrid() {
    m_grid.assign(std::max(kGridSize, questionCount()), GridButton{});
    for (int i = 0; i < static_cast<int>(m_grid.size()); ++i) {
        GridButton& button = m_grid[i];
        button = GridButton{};
        if (i >= questionCount())
            continue;
        button.enabled = true;
        button.tag = i + 1;
        button.marked = m_run.bookmarked(i + 1);
        if (m_mode == PaperMode::Old) {
            const QuestionRow& r = row(i + 1);
            button.up = button.down =
                store::isRightAnswer(r.E2_1, r.A2) ? GridFace::Right : GridFace::Wrong;
        }
    }
}

void ExamSession::toggleBookmark() {
    if (!currentRow() || paused())
        return;
    const bool marked = m_run.toggleBookmark();
    if (current() <= static_cast<int>(m_grid.size()))
        m_grid[current() - 1].marked = marked;
}

bool ExamSession::bookmarked() const {
    return m_run.bookmarked();
}

void ExamSession::select(int question) {
    if (question < 1 || question > questionCount())
        return;
    if (m_mode == PaperMode::New && current() >= 1)
        SaveAnswer(current(), false);
    showQuestion(question);
}

void ExamSession::previous() {
    if (previousEnabled())
        select(current() - 1);
}

void ExamSession::next() {
    if (nextEnabled())
        select(current() + 1);
}

question::KeyAction ExamSession::handleKey(char key) {
    if (paused())
        return question::KeyAction::None;
    const question::KeyRule rule = m_run.keyRule(key);
    switch (rule.action) {
    case question::KeyAction::Previous:
        previous();
        break;
    case question::KeyAction::Next:
        next();
        break;
    case question::KeyAction::Option:
        if (!pagesEnabled())
            return question::KeyAction::None;
        pressOption(rule.option);
        break;
    case question::KeyAction::None:
        break;
    }
    return rule.action;
}

void ExamSession::showQuestion(int question) {
    const QuestionRow& r = row(question);
    m_typeCaption = typeCaptionFor(r.A13);
    m_run.show(question, r.E2_1);
}

std::string ExamSession::typeCaptionFor(int typeCode) const {
    for (const auto& type : m_types)
        if (type.code == typeCode)
            return type.name + " 每题" + std::to_string(type.marks) + "分 共" +
                   std::to_string(type.marks * type.count) + "分";
    return {};
}

void ExamSession::toggleVoid() {
    if (!voidEnabled())
        return;
    QuestionRow& r = mutableRow(current());
    QuestionRow bank = r;
    const bool voiding = !m_run.voided();
    store::Transaction tx(m_module.db());
    m_store.setVoided(m_table, r.A1, voiding);
    m_run.recorder().setVoided(bank, voiding);
    tx.commit();
    r.F1 = voiding ? 1 : 0;
    r.E2 = voiding ? "zero" : "";
    m_run.markVoided(voiding);
}

void ExamSession::saveNote(const std::string& text) {
    if (!currentRow())
        return;
    const std::string id = mutableRow(current()).A1;
    store::Transaction tx(m_module.db());
    m_store.saveNote(m_table, id, text);
    store::QuestionStore(m_module).saveNote(id, text);
    tx.commit();
    m_run.noteSaved(text);
}

std::optional<std::vector<std::uint8_t>> ExamSession::explanation() {
    const QuestionRow* r = currentRow();
    return r ? m_store.explanation(m_table, r->A1) : std::nullopt;
}

question::Comparison ExamSession::openComparison() const {
    return m_run.comparison();
}

bool ExamSession::SaveAnswer(int question, bool keepPicture) {
    if (m_mode != PaperMode::New || question < 1 || question != current())
        return false;
    try {
        writeAnswer(question, keepPicture);
    } catch (const store::DbError&) {
        say("错误", "发生错误！", kErrorPage);
        return false;
    }
    return true;
}

void ExamSession::writeAnswer(int question, bool keepPicture) {
    QuestionRow& r = mutableRow(question);
    const std::string answer = m_run.answer();
    GridButton* button =
        question <= static_cast<int>(m_grid.size()) ? &m_grid[question - 1] : nullptr;
    store::Transaction tx(m_module.db());
    if (answer.empty()) {
        m_store.clearAnswer(m_table, r.A1);
        tx.commit();
        r.E2_1.clear();
        if (button && !keepPicture)
            button->up = GridFace::NotAnswered;
        return;
    }
    if (answer != r.E2_1) {
        m_run.recorder().CountAnswer(r, answer);
        m_run.recorder().RecordInBank(r.A1, answer);
    }
    const std::string day = store::today();
    m_store.saveAnswer(m_table, r.A1, answer, day);
    tx.commit();
    r.E2_1 = answer;
    r.E2 = answer;
    r.E1 = day;
    if (button && !keepPicture)
        button->up = GridFace::Answered;
}

int ExamSession::UnansweredCount() {
    return m_store.unansweredCount(m_table);
}

std::optional<int> ExamSession::countUnanswered() {
    try {
        return UnansweredCount();
    } catch (const store::DbError&) {
        say("错误", "发生错误！", kErrorPage);
        return std::nullopt;
    }
}

void ExamSession::togglePause() {
    if (m_mode != PaperMode::New)
        return;
    if (!paused()) {
        m_stopwatch.pause();
        m_ticking = false;
        m_run.setPaused(true);
    } else {
        m_ticking = true;
        m_stopwatch.resume();
        m_run.setPaused(false);
    }
}

ExamSession::Tick ExamSession::tick() {
    if (m_mode != PaperMode::New || !m_ticking || paused() || !m_stopwatch.running())
        return Tick::Running;
    // A tick that comes late must not step over the limit, so reaching or passing it counts.
    if (m_examTime <= 0 || m_stopwatch.elapsedSeconds() < m_examTime)
        return Tick::Running;
    m_stopwatch.pause();
    m_ticking = false;
    m_handInTime = m_stopwatch.text();
    SaveAnswer(current(), true);
    // When the paper cannot be counted, marking is tried and says what went wrong.
    m_unanswered = countUnanswered().value_or(0);
    return Tick::TimeUp;
}

PaperOutcome ExamSession::finishAtTimeLimit() {
    if (nothingAnswered()) {
        discardLoggingTime();
        return PaperOutcome::Discarded;
    }
    return markOrResume(false);
}

PaperOutcome ExamSession::markOrResume(bool watchLimit) {
    if (MarkPaper(m_handInTime))
        return PaperOutcome::Marked;
    // The paper stays as it was: answering goes on with the clock running. After the time limit
    // the tick stays off, so that the learner hands in again rather than being told each second.
    m_ticking = watchLimit;
    m_stopwatch.resume();
    return PaperOutcome::Failed;
}

HandInStep ExamSession::handIn() {
    HandInStep step;
    if (m_mode != PaperMode::New)
        return step;
    m_stopwatch.pause();
    m_handInTime = m_stopwatch.text();
    SaveAnswer(current(), true);
    const auto unanswered = countUnanswered();
    if (!unanswered) {
        m_stopwatch.resume();
        return step;
    }
    m_unanswered = *unanswered;
    step.unanswered = m_unanswered;
    if (nothingAnswered()) {
        discardLoggingTime();
        step.kind = HandInStep::Discarded;
        step.question = kNothingAnsweredText;
        return step;
    }
    step.kind = HandInStep::Ask;
    step.question = m_unanswered == 0
                        ? std::string("恭喜你已经做完试卷，确定要交卷吗？")
                        : "你还有" + std::to_string(m_unanswered) + "道题未做，确定要交卷吗？";
    return step;
}

PaperOutcome ExamSession::answerHandIn(int button) {
    switch (button) {
    case 1:
        return markOrResume(true);
    case 2:
        discardLoggingTime();
        return PaperOutcome::Discarded;
    default:
        m_stopwatch.resume();
        return PaperOutcome::Resumed;
    }
}

bool ExamSession::MarkPaper(const std::string& timeUsed) {
    double score = 0;
    bool below = false;
    try {
        store::Transaction tx(m_module.db());
        score = m_store.score(m_table, m_kind);
        below = store::PlanSettingsStore(m_module).passMark(m_kind) > score;
        m_store.recordScore(m_table, score, timeUsed);
        m_module.AddStudyTime(timeUsed);
        tx.commit();
    } catch (const store::DbError&) {
        say("错误", "发生错误！", kErrorPage);
        return false;
    }
    m_mode = PaperMode::Old;
    m_timeUsed = timeUsed;
    m_score = score;
    m_belowPass = below;
    m_ticking = false;
    // The rows in memory already hold every answer: reading them again only refreshes them,
    // and a failed reading leaves them as they are.
    LoadPaper();
    applyMode();
    return true;
}

PaperOutcome ExamSession::closeReview() {
    m_stopwatch.reset();
    m_ticking = false;
    if (m_mode == PaperMode::Old && m_belowPass) {
        discard();
        return PaperOutcome::Discarded;
    }
    return PaperOutcome::Closed;
}

void ExamSession::discard() {
    m_stopwatch.pause();
    m_ticking = false;
    m_module.DropPaperTable(m_table);
}

void ExamSession::discardLoggingTime() {
    discard();
    // Time spent on a paper is study time, whether or not the paper is kept.
    try {
        m_module.AddStudyTime(m_handInTime);
    } catch (const store::DbError&) {
        say("错误", "发生错误！", kErrorPage);
    }
}

void ExamSession::say(const std::string& title, const std::string& text,
                      tessaro::ui::MsgPage page) {
    if (notify)
        notify(Notice{title, text, tessaro::ui::MsgButtons::Ok, page});
}

} // namespace tessaro::exam
