#include "ExamFixture.h"
#include "question/AnswerCodec.h"

namespace tessaro::exam {
namespace {

class ExamSessionTest : public ExamFixture {
protected:
    void SetUp() override {
        ExamFixture::SetUp();
        addFullKind1Bank();
        session = std::make_unique<ExamSession>(*module, 1);
        session->notify = [this](const Notice& notice) { notices.push_back(notice.text); };
    }
    std::string bankRow(const std::string& id) {
        return textAt("select ifnull(E2_1, 'null') || '|' || ifnull(E2, 'null') || '|' || E3 || "
                      "'|' || E4 || '|' || ifnull(E1, 'null') from tab_answ where A1 = '" +
                      id + "'");
    }
    std::string paperRow(const std::string& id) {
        return textAt("select ifnull(E2_1, 'null') || '|' || ifnull(E2, 'null') || '|' || "
                      "ifnull(E1, 'null') from " +
                      paper.table + " where A1 = '" + id + "'");
    }
    std::string log() {
        return textAt("select A2 || '|' || A3 || '|' || B1 || '|' || B2 from tab_rz");
    }

    std::unique_ptr<ExamSession> session;
    std::vector<std::string> notices;
};

TEST_F(ExamSessionTest, NewPaperStartsUnansweredOnQuestionOne) {
    db().exec("update tab_answ set E2_1 = 'C'");
    openNewPaper(*session);
    EXPECT_EQ(session->questionCount(), 80);
    EXPECT_EQ(session->current(), 1);
    EXPECT_EQ(session->caption(), "正在答卷");
    EXPECT_EQ(session->UnansweredCount(), 80) << "answers copied from the bank are cleared";
    EXPECT_EQ(session->typeCaption(), "单选 每题1分 共50分");
    EXPECT_EQ(session->page(), store::kSingle);
    EXPECT_FALSE(session->previousEnabled());
    EXPECT_TRUE(session->nextEnabled());
    EXPECT_FALSE(session->voidEnabled());
    EXPECT_FALSE(session->answerEnabled());
    EXPECT_TRUE(session->pagesEnabled());
    EXPECT_EQ(session->row(51).A13, 66) << "singles first, then multiples (A13, A1)";
    for (const GridButton& button : session->grid())
        EXPECT_TRUE(button.enabled && button.up == GridFace::NotAnswered);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ExamSessionTest, AnswersCountAgainstTheBankOnce) {
    openNewPaper(*session);
    const std::string q1 = session->row(1).A1, q2 = session->row(2).A1;
    answer(*session, 1, "A");
    answer(*session, 2, "B"); // saves question 1
    session->select(3);       // saves question 2
    EXPECT_EQ(log(), "2|1|2|1");
    EXPECT_EQ(bankRow(q1), "A|A|1|0|2026-05-20");
    EXPECT_EQ(bankRow(q2), "B|B|1|-3|2026-05-20");
    EXPECT_EQ(paperRow(q1), "A|A|2026-05-20");
    EXPECT_EQ(session->grid()[0].up, GridFace::Answered);
    EXPECT_EQ(intAt("select D1 || D2 || C4 from tab_kmmc where C1 = '3'"), 212);
    EXPECT_EQ(intAt("select q2 from tab_rule where ftid = 'ABCDEF0001'"), 2);

    session->select(1); // shows A again; leaving it unchanged counts nothing
    session->select(3);
    EXPECT_EQ(log(), "2|1|2|1");
    EXPECT_EQ(bankRow(q1), "A|A|1|0|2026-05-20");

    answer(*session, 1, "C"); // a changed answer counts again
    session->select(3);
    EXPECT_EQ(log(), "3|2|2|2");
    EXPECT_EQ(bankRow(q1), "C|C|2|-1|2026-05-20");
}

TEST_F(ExamSessionTest, ClearedAnswerEmptiesThePaperRowOnly) {
    openNewPaper(*session);
    const std::string q1 = session->row(1).A1;
    answer(*session, 1, "A");
    session->select(2);
    answer(*session, 1, "");
    session->select(2);
    EXPECT_EQ(paperRow(q1), "|A|2026-05-20");
    EXPECT_EQ(bankRow(q1), "A|A|1|0|2026-05-20");
    EXPECT_EQ(session->grid()[0].up, GridFace::NotAnswered);
    EXPECT_EQ(session->UnansweredCount(), 80);
}

TEST_F(ExamSessionTest, FailedSaveChangesNothing) {
    openNewPaper(*session);
    const std::string q1 = session->row(1).A1;
    db().exec("create trigger no_chapters before update on tab_kmmc "
              "begin select raise(abort, 'chapters are read-only'); end");
    answer(*session, 1, "A");
    session->select(2);
    EXPECT_EQ(notices, (std::vector<std::string>{"发生错误！"}));
    EXPECT_EQ(intAt("select count(*) from tab_rz"), 0) << "the daily log is rolled back too";
    EXPECT_EQ(bankRow(q1), "null|null|0|0|null");
    EXPECT_EQ(paperRow(q1), "|null|null");
    EXPECT_EQ(session->current(), 2);
}

TEST_F(ExamSessionTest, MarkingIgnoresLetterCase) {
    openNewPaper(*session);
    const std::string q1 = session->row(1).A1, q51 = session->row(51).A1;
    session->select(2);
    store::PaperStore store(*module);
    store.saveAnswer(paper.table, q1, "a", "2026-05-20");
    store.saveAnswer(paper.table, q51, "a", "2026-05-20");
    clock.advance(std::chrono::seconds(75));
    const HandInStep step = session->handIn();
    ASSERT_EQ(step.kind, HandInStep::Ask);
    EXPECT_EQ(step.question, "你还有78道题未做，确定要交卷吗？");
    EXPECT_EQ(session->answerHandIn(1), PaperOutcome::Marked);
    EXPECT_EQ(session->score(), 3.0) << "one single (1 mark) and one multiple (2 marks)";
    EXPECT_EQ(session->scoreText(), "得分：3 分");
    EXPECT_EQ(session->timeUsed(), "0:01:15");
    EXPECT_EQ(textAt("select A6 || '|' || D2 from tab_cj"), "3.0|0:01:15");
    // No answer was counted today, but the time spent on the paper is study time.
    EXPECT_EQ(textAt("select A2 || '|' || D1 from tab_rz"), "0|00:01:15");
}

TEST_F(ExamSessionTest, ReviewShowsRightAndWrongAndVoids) {
    openNewPaper(*session);
    answerFirst(*session, 3, 1);
    ASSERT_EQ(session->handIn().kind, HandInStep::Ask);
    ASSERT_EQ(session->answerHandIn(1), PaperOutcome::Marked);
    session->start();
    EXPECT_EQ(session->caption(), "查阅试卷");
    EXPECT_EQ(session->mode(), PaperMode::Old);
    EXPECT_FALSE(session->pagesEnabled());
    EXPECT_EQ(session->grid()[0].up, GridFace::Wrong);
    EXPECT_EQ(session->grid()[1].down, GridFace::Right);
    EXPECT_EQ(session->grid()[3].up, GridFace::Wrong) << "unanswered counts as wrong in review";
    EXPECT_TRUE(session->answerEnabled());
    EXPECT_TRUE(session->explanationEnabled());
    EXPECT_TRUE(session->pointsEnabled());
    EXPECT_EQ(session->pageState(), question::RestoreAnswer(store::kSingle, 4, "B"));
    session->pressOption(0);
    EXPECT_EQ(session->pageState(), question::RestoreAnswer(store::kSingle, 4, "B"))
        << "answers cannot change in review";

    const std::string q1 = session->row(1).A1;
    ASSERT_TRUE(session->voidEnabled());
    session->toggleVoid();
    EXPECT_EQ(session->statusLine(), "本题已被您作废！");
    EXPECT_EQ(session->voidCaption(), "取消作废");
    EXPECT_EQ(textAt("select F1 || E2 from " + paper.table + " where A1 = '" + q1 + "'"), "1zero");
    EXPECT_EQ(textAt("select F1 || E2 from tab_answ where A1 = '" + q1 + "'"), "1zero");
    session->toggleVoid();
    EXPECT_EQ(session->statusLine(), "本题曾被作废，现已被您取消！");
    EXPECT_EQ(textAt("select F1 || '|' || E2 from " + paper.table + " where A1 = '" + q1 + "'"),
              "0|");
    EXPECT_EQ(textAt("select F1 || E2 from tab_answ where A1 = '" + q1 + "'"), "0zero");

    session->saveNote("  ");
    EXPECT_EQ(session->noteCaption(), "笔记");
    session->saveNote("查教材");
    EXPECT_EQ(session->noteCaption(), "有内容");
    EXPECT_EQ(textAt("select A14 from " + paper.table + " where A1 = '" + q1 + "'"), "查教材");
}

TEST_F(ExamSessionTest, PauseStopsTheClockAndTheAnswerPages) {
    openNewPaper(*session);
    clock.advance(std::chrono::seconds(30));
    session->togglePause();
    EXPECT_TRUE(session->paused());
    EXPECT_EQ(session->pauseCaption(), "继续考试");
    EXPECT_FALSE(session->pagesEnabled());
    EXPECT_EQ(session->handleKey('B'), question::KeyAction::None);
    clock.advance(std::chrono::minutes(20));
    EXPECT_EQ(session->elapsedText(), "0:00:30");
    session->togglePause();
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(session->elapsedText(), "0:00:35");
    EXPECT_EQ(session->handleKey('B'), question::KeyAction::Option);
    EXPECT_EQ(question::CaptureAnswer(session->page(), session->pageState()), "B");
}

TEST_F(ExamSessionTest, CancelResumesFromTheHandInTime) {
    openNewPaper(*session);
    answerFirst(*session, 2);
    clock.advance(std::chrono::seconds(100));
    ASSERT_EQ(session->handIn().kind, HandInStep::Ask);
    clock.advance(std::chrono::seconds(40)); // the dialog stays open
    EXPECT_EQ(session->answerHandIn(3), PaperOutcome::Resumed);
    EXPECT_EQ(session->elapsedText(), "0:01:40");
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(session->elapsedText(), "0:01:41");
    EXPECT_EQ(session->mode(), PaperMode::New);
    EXPECT_TRUE(db().hasTable(paper.table));
}

TEST_F(ExamSessionTest, FailedMarkingLetsAnsweringGoOn) {
    openNewPaper(*session);
    answerFirst(*session, 2);
    clock.advance(std::chrono::seconds(20));
    db().exec("create trigger no_scores before update on tab_cj "
              "begin select raise(abort, 'scores are read-only'); end");
    ASSERT_EQ(session->handIn().kind, HandInStep::Ask);
    EXPECT_EQ(session->answerHandIn(1), PaperOutcome::Failed);
    EXPECT_EQ(notices, (std::vector<std::string>{"发生错误！"}));
    EXPECT_EQ(session->mode(), PaperMode::New);
    EXPECT_TRUE(session->stopwatch().running());
    EXPECT_EQ(textAt("select ifnull(A6, 'none') from tab_cj"), "none");
    EXPECT_EQ(textAt("select ifnull(D1, 'none') from tab_rz"), "none")
        << "no study time is logged for a paper that was not marked";

    db().exec("drop trigger no_scores");
    clock.advance(std::chrono::seconds(5));
    ASSERT_EQ(session->handIn().kind, HandInStep::Ask);
    EXPECT_EQ(session->answerHandIn(1), PaperOutcome::Marked);
    EXPECT_EQ(session->timeUsed(), "0:00:25");
}

TEST_F(ExamSessionTest, FailedMarkingAtTheTimeLimitWaitsForTheHandIn) {
    setPlan(0, 60);
    openNewPaper(*session);
    answerFirst(*session, 2);
    clock.advance(std::chrono::seconds(60));
    db().exec("create trigger no_scores before update on tab_cj "
              "begin select raise(abort, 'scores are read-only'); end");
    ASSERT_EQ(session->tick(), ExamSession::Tick::TimeUp);
    EXPECT_EQ(session->finishAtTimeLimit(), PaperOutcome::Failed);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(session->tick(), ExamSession::Tick::Running) << "not told again every second";
    db().exec("drop trigger no_scores");
    ASSERT_EQ(session->handIn().kind, HandInStep::Ask);
    EXPECT_EQ(session->answerHandIn(1), PaperOutcome::Marked);
}

TEST_F(ExamSessionTest, PaperThatCannotBeReadIsNotHandedIn) {
    openNewPaper(*session);
    answerFirst(*session, 2);
    clock.advance(std::chrono::seconds(9));
    db().exec("drop table " + paper.table);
    const HandInStep step = session->handIn();
    EXPECT_EQ(step.kind, HandInStep::None);
    EXPECT_EQ(notices, (std::vector<std::string>{"发生错误！", "发生错误！"}));
    EXPECT_TRUE(session->stopwatch().running());
    EXPECT_EQ(session->mode(), PaperMode::New);
}

TEST_F(ExamSessionTest, StoredPaperIsNeverThrownAwayOnClosing) {
    setPlan(100, 9000);
    openNewPaper(*session);
    answerFirst(*session, 3);
    ASSERT_EQ(session->handIn().kind, HandInStep::Ask);
    ASSERT_EQ(session->answerHandIn(1), PaperOutcome::Marked);
    ASSERT_TRUE(session->belowPass());

    ExamSession reopened(*module, 1);
    reopened.OpenPaper(paper.table, paper.title, PaperMode::Old, 3.0, "0:00:00");
    ASSERT_TRUE(reopened.LoadPaper());
    reopened.start();
    EXPECT_EQ(reopened.UnansweredCount(), 77) << "the answers stay on a stored paper";
    EXPECT_EQ(reopened.closeReview(), PaperOutcome::Closed);
    EXPECT_TRUE(db().hasTable(paper.table));
    EXPECT_EQ(session->closeReview(), PaperOutcome::Discarded);
    EXPECT_FALSE(db().hasTable(paper.table));
    EXPECT_EQ(intAt("select count(*) from tab_cj"), 0);
}

// How a paper ends, by the number answered (right ones first; `wrong` of them wrong), the way
// it is ended and the pass mark relative to the score.
enum class Ending { Confirm, Void, Cancel, TimeLimit };

struct OutcomeCase {
    const char* name;
    int answered, wrong;
    Ending ending;
    int leastMarkOverScore; ///< LeastMark = score + this
    const char* question;   ///< the hand-in question, "" when none is asked
    PaperOutcome outcome;
    bool kept;       ///< the paper is still there after its review closed
    bool timeLogged; ///< today's study time was written
};

class ExamOutcomeTest : public ExamSessionTest,
                        public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ExamOutcomeTest, PaperKeptOrThrownAway) {
    const OutcomeCase& c = GetParam();
    const int score = std::min(c.answered, 50) - c.wrong + 2 * std::max(0, c.answered - 50);
    setPlan(score + c.leastMarkOverScore, 600);
    openNewPaper(*session);
    answerFirst(*session, c.answered, c.wrong);
    clock.advance(std::chrono::seconds(c.ending == Ending::TimeLimit ? 600 : 125));

    PaperOutcome outcome;
    std::string question;
    if (c.ending == Ending::TimeLimit) {
        ASSERT_EQ(session->tick(), ExamSession::Tick::TimeUp);
        outcome = session->finishAtTimeLimit();
    } else {
        const HandInStep step = session->handIn();
        EXPECT_EQ(step.unanswered, 80 - c.answered);
        question = step.question;
        outcome = step.kind == HandInStep::Discarded
                      ? PaperOutcome::Discarded
                      : session->answerHandIn(c.ending == Ending::Confirm ? 1
                                              : c.ending == Ending::Void  ? 2
                                                                          : 3);
    }
    EXPECT_EQ(question, c.question);
    EXPECT_EQ(outcome, c.outcome);
    if (outcome == PaperOutcome::Marked) {
        EXPECT_EQ(session->score(), score);
        session->start();
        session->closeReview();
    }
    const bool kept = db().hasTable(paper.table);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(intAt("select count(*) from tab_cj"), kept ? 1 : 0);
    // Time spent on a paper counts as study time whenever the paper is marked or thrown away.
    EXPECT_EQ(textAt("select ifnull(D1, '') <> '' from tab_rz"),
              c.timeLogged ? "1" : (c.answered ? "0" : "<null>"));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ExamOutcomeTest,
    ::testing::Values(
        OutcomeCase{"NothingAnswered", 0, 0, Ending::Confirm, 0, ExamSession::kNothingAnsweredText,
                    PaperOutcome::Discarded, false, true},
        OutcomeCase{"Unanswered79Asked", 1, 0, Ending::Confirm, 0,
                    "你还有79道题未做，确定要交卷吗？", PaperOutcome::Marked, true, true},
        OutcomeCase{"AllAnswered", 80, 0, Ending::Confirm, -50,
                    "恭喜你已经做完试卷，确定要交卷吗？", PaperOutcome::Marked, true, true},
        OutcomeCase{"ScoreEqualsLeastMark", 10, 2, Ending::Confirm, 0,
                    "你还有70道题未做，确定要交卷吗？", PaperOutcome::Marked, true, true},
        OutcomeCase{"ScoreOneBelowLeastMark", 10, 2, Ending::Confirm, 1,
                    "你还有70道题未做，确定要交卷吗？", PaperOutcome::Marked, false, true},
        OutcomeCase{"VoidWith49Unanswered", 31, 0, Ending::Void, 0,
                    "你还有49道题未做，确定要交卷吗？", PaperOutcome::Discarded, false, true},
        OutcomeCase{"VoidWith50Unanswered", 30, 0, Ending::Void, 0,
                    "你还有50道题未做，确定要交卷吗？", PaperOutcome::Discarded, false, true},
        OutcomeCase{"Cancel", 5, 0, Ending::Cancel, 0, "你还有75道题未做，确定要交卷吗？",
                    PaperOutcome::Resumed, true, false},
        OutcomeCase{"TimeLimitNothingAnswered", 0, 0, Ending::TimeLimit, 0, "",
                    PaperOutcome::Discarded, false, true},
        OutcomeCase{"TimeLimit79Unanswered", 1, 0, Ending::TimeLimit, 0, "", PaperOutcome::Marked,
                    true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The one-second tick against ExamTime = 5, with the clock moved before each tick; a step of
// 0 seconds toggles the pause instead of ticking (100 seconds pass while paused).
struct TickCase {
    const char* name;
    std::vector<int> steps;
    int timeUpAtTick; ///< 1-based tick that reports TimeUp
    const char* timeUsed;
};

class TimeLimitTest : public ExamSessionTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TimeLimitTest, EndsWhenTheElapsedSecondsReachTheLimit) {
    const TickCase& c = GetParam();
    setPlan(0, 5);
    openNewPaper(*session);
    answerFirst(*session, 2);
    int ticks = 0, timeUpAt = 0;
    for (int step : c.steps) {
        if (step == 0) {
            session->togglePause();
            if (session->paused()) {
                clock.advance(std::chrono::seconds(100));
                EXPECT_EQ(session->tick(), ExamSession::Tick::Running) << "paused";
            }
            continue;
        }
        clock.advance(std::chrono::seconds(step));
        ++ticks;
        if (session->tick() == ExamSession::Tick::TimeUp) {
            EXPECT_EQ(timeUpAt, 0) << "time is up once";
            timeUpAt = ticks;
        }
    }
    EXPECT_EQ(timeUpAt, c.timeUpAtTick);
    ASSERT_EQ(session->finishAtTimeLimit(), PaperOutcome::Marked);
    EXPECT_EQ(session->timeUsed(), c.timeUsed);
    EXPECT_EQ(session->UnansweredCount(), 78) << "the question on screen was saved";
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, TimeLimitTest,
    ::testing::Values(TickCase{"EverySecond", {1, 1, 1, 1, 1, 1}, 5, "0:00:05"},
                      TickCase{"SkippedSecond", {1, 1, 1, 1, 2, 1}, 5, "0:00:06"},
                      TickCase{"LateAfterSuspend", {1, 3600, 1}, 2, "1:00:01"},
                      TickCase{"Paused", {1, 1, 0, 0, 1, 1, 1, 1}, 5, "0:00:05"},
                      TickCase{"PausedAtTheLimit", {1, 1, 1, 1, 0, 0, 1}, 5, "0:00:05"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::exam
