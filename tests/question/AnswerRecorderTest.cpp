#include "question/AnswerRecorder.h"

#include "BankFixture.h"
#include "store/ReviewStore.h"

namespace tessaro::testing {
namespace {

using question::AnswerRecorder;
using question::QuestionRow;

class AnswerRecorderTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        addSampleTree();
        addQuestion("Q1", "AC", "100101", 66, {"ABCDEF0001", "ABCDEF0002"});
        recorder = std::make_unique<AnswerRecorder>(*module);
    }

    QuestionRow load(const std::string& id) {
        auto st = db().prepare(std::string("select ") + question::kQuestionColumns +
                               " from tab_answ where A1 = ?");
        st.bind(1, id);
        EXPECT_TRUE(st.step());
        return question::readQuestionRow(st);
    }

    /// Everything the answer event touches, as one comparable text.
    std::string snapshot() {
        return textAt("select group_concat(x, '|') from ("
                      "select A1||coalesce(E1,'-')||coalesce(E2,'-')||coalesce(E2_1,'-')||E3||E4 x"
                      " from tab_answ union all select A1||A2||A3||B1||B2 from tab_rz union all "
                      "select C1||C4||D1||D2 from tab_kmmc union all select ftid||q1||q2||q4 "
                      "from tab_rule union all select id||q1||q2||q4 from tab_fgmc union all "
                      "select qid||due||stab||diff||lastday from tab_review union all "
                      "select qid||ms||grade||dur||src from tab_revlog)");
    }

    /// The question's schedule as "due last-answer answers-in-the-log".
    std::string schedule(const std::string& id) {
        return textAt("select due||' '||lastday||' '||(select count(*) from tab_revlog l where "
                      "l.qid = r.qid) from tab_review r where qid = '" +
                      id + "'");
    }

    /// Answers in a new run on the current day.
    void answerInNewRun(const std::string& answer) {
        db().exec("update tab_answ set E2_1 = ''");
        QuestionRow row = load("Q1");
        recorder->RecordAnswer(row, answer);
    }

    std::unique_ptr<AnswerRecorder> recorder;
};

TEST_F(AnswerRecorderTest, FirstAnswerSetsHistoryAndCountsEverywhere) {
    QuestionRow row = load("Q1");
    recorder->RecordAnswer(row, "AB");
    const QuestionRow stored = load("Q1");
    EXPECT_EQ(stored.E4, -3);
    EXPECT_EQ(stored.E3, 1);
    EXPECT_EQ(stored.E1, "2026-05-20");
    EXPECT_EQ(stored.E2, "AB");
    EXPECT_EQ(stored.E2_1, "AB");
    EXPECT_EQ(row.E4, stored.E4);
    EXPECT_EQ(textAt("select A2||A3||B1||B2 from tab_rz"), "1111");
    EXPECT_EQ(textAt("select group_concat(C4||D1||D2) from tab_kmmc where C1 like '1%'"),
              "111,111,111,111");
    EXPECT_EQ(textAt("select q1||q2||q4 from tab_fgmc where id = 'ABCDEF'"), "111");
}

struct HistoryCase {
    const char* name;
    int startE4;
    bool answeredBefore;
    std::vector<const char*> answers; // each on a new run (E2_1 cleared before)
    int endE4;
};

class HistoryRuleTest : public AnswerRecorderTest,
                        public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryRuleTest, MasteryScoreFollowsTheAnswers) {
    if (GetParam().answeredBefore)
        db().exec("update tab_answ set E2 = 'B', E4 = " + std::to_string(GetParam().startE4));
    for (const char* answer : GetParam().answers) {
        db().exec("update tab_answ set E2_1 = ''");
        QuestionRow row = load("Q1");
        recorder->RecordAnswer(row, answer);
    }
    EXPECT_EQ(load("Q1").E4, GetParam().endE4);
    EXPECT_EQ(load("Q1").E3, static_cast<int>(GetParam().answers.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRuleTest,
    ::testing::Values(HistoryCase{"FirstRight", 0, false, {"AC"}, 0},
                      HistoryCase{"FirstWrong", 0, false, {"A"}, -3},
                      HistoryCase{
                          "BackFromMinusThreeInThreeRights", -3, true, {"AC", "AC", "AC"}, 0},
                      HistoryCase{"NeverAboveZero", -3, true, {"AC", "AC", "AC", "AC"}, 0},
                      HistoryCase{"WrongFromZero", 0, true, {"B"}, -1},
                      HistoryCase{"OrderMatters", 0, false, {"CA"}, -3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerRecorderTest, SameAnswerTwiceInARunCountsOnce) {
    QuestionRow row = load("Q1");
    recorder->RecordAnswer(row, "AC");
    const std::string after = snapshot();
    recorder->RecordAnswer(row, "AC");
    EXPECT_EQ(snapshot(), after);
    recorder->RecordAnswer(row, "A");
    EXPECT_EQ(load("Q1").E3, 2);
    EXPECT_EQ(textAt("select A2||A3||B1||B2 from tab_rz"), "2111");
    EXPECT_EQ(intAt("select C4 from tab_kmmc where C1 = '100101'"), 1) << "first ever only once";
}

TEST_F(AnswerRecorderTest, EmptyAnswerOnlyClearsTheRunsAnswer) {
    QuestionRow row = load("Q1");
    recorder->RecordAnswer(row, "AC");
    const std::string logBefore = textAt("select A2||A3||B1||B2 from tab_rz");
    recorder->RecordAnswer(row, "");
    const QuestionRow stored = load("Q1");
    EXPECT_EQ(stored.E2_1, "");
    EXPECT_EQ(stored.E2, "AC");
    EXPECT_EQ(stored.E3, 1);
    EXPECT_EQ(textAt("select A2||A3||B1||B2 from tab_rz"), logBefore);
    recorder->RecordAnswer(row, "AC");
    EXPECT_EQ(load("Q1").E3, 2) << "answering again after clearing counts again";
}

TEST_F(AnswerRecorderTest, EmptyFirstPointCountsNoPoint) {
    db().exec("update tab_answ set K3 = '', K4 = 'ABCDEF0001'");
    QuestionRow row = load("Q1");
    recorder->RecordAnswer(row, "AC");
    EXPECT_EQ(intAt("select sum(q2) from tab_rule") + intAt("select sum(q2) from tab_fgmc"), 0);
}

TEST_F(AnswerRecorderTest, VoidingANewQuestionAndBackLeavesItNewAndCountsNothing) {
    QuestionRow row = load("Q1");
    recorder->setVoided(row, true);
    EXPECT_EQ(load("Q1").F1, 1);
    EXPECT_EQ(load("Q1").E2, "zero");
    recorder->setVoided(row, false);
    const QuestionRow stored = load("Q1");
    EXPECT_EQ(stored.F1, 0);
    EXPECT_TRUE(stored.neverAnswered()) << "new again";
    EXPECT_EQ(row.E2, stored.E2);
    EXPECT_EQ(intAt("select sum(D1) from tab_kmmc"), 0);
    // Its first answer counts as the first one ever: the chapter has one question answered.
    recorder->RecordAnswer(row, "AC");
    EXPECT_EQ(question::answerFlags(stored, "AC", "2026-05-20").firstEver, 2);
    EXPECT_EQ(intAt("select C4 from tab_kmmc where C1 = '100101'"), 1);
}

TEST_F(AnswerRecorderTest, VoidingAnAnsweredQuestionKeepsZeroAndCountsNothing) {
    QuestionRow row = load("Q1");
    recorder->RecordAnswer(row, "AC");
    const std::string before = snapshot();
    recorder->setVoided(row, true);
    recorder->setVoided(row, false);
    const QuestionRow stored = load("Q1");
    EXPECT_EQ(stored.F1, 0);
    EXPECT_EQ(stored.E2, "zero");
    EXPECT_FALSE(stored.neverAnswered());
    EXPECT_EQ(intAt("select D1 from tab_kmmc where C1 = '100101'"), 1);
    recorder->RecordAnswer(row, "A");
    const auto flags = question::answerFlags(stored, "A", "2026-05-20");
    EXPECT_EQ(flags.previouslyWrong, 2);
    EXPECT_EQ(flags.firstEver, 1);
    EXPECT_EQ(intAt("select C4 from tab_kmmc where C1 = '100101'"), 1);
    EXPECT_NE(snapshot(), before);
}

TEST_F(AnswerRecorderTest, AFailureHalfwayLeavesBankAndRowAsTheyWere) {
    QuestionRow row = load("Q1");
    recorder->RecordAnswer(row, "A");
    db().exec("update tab_answ set E2_1 = ''");
    row = load("Q1");
    // The log is written first; the point counters fail after it.
    db().exec("create trigger fail_points before update on tab_rule "
              "begin select raise(abort, 'disk says no'); end");
    const std::string before = snapshot();
    const QuestionRow rowBefore = row;
    EXPECT_THROW(recorder->RecordAnswer(row, "AC"), store::DbError);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(row.E3, rowBefore.E3);
    EXPECT_EQ(row.E2_1, rowBefore.E2_1);
    db().exec("drop trigger fail_points");
    recorder->RecordAnswer(row, "AC");
    EXPECT_EQ(load("Q1").E4, -2);
}

TEST_F(AnswerRecorderTest, EachCountedAnswerMovesTheReviewSchedule) {
    EXPECT_EQ(schedule("Q1"), "<null>") << "never answered, never scheduled";
    answerInNewRun("A");
    EXPECT_EQ(schedule("Q1"), "2026-05-21 2026-05-20 1") << "wrong: due the next day";
    QuestionRow row = load("Q1");
    recorder->RecordAnswer(row, "A");
    EXPECT_EQ(schedule("Q1"), "2026-05-21 2026-05-20 1") << "the same answer again is not counted";
    clock.advance(std::chrono::hours(24));
    answerInNewRun("AC");
    EXPECT_EQ(schedule("Q1"), "2026-05-23 2026-05-21 2"); // stability 1.89 days
    clock.advance(std::chrono::hours(24));
    answerInNewRun("AC");
    EXPECT_EQ(schedule("Q1"), "2026-05-26 2026-05-22 3"); // 4.47 days
    row = load("Q1");
    recorder->RecordAnswer(row, "C"); // changed within the run: counted again, wrong the same day
    EXPECT_EQ(schedule("Q1"), "2026-05-23 2026-05-22 4");
    EXPECT_TRUE(store::ReviewStore::check(db()).empty());
}

TEST_F(AnswerRecorderTest, TheExamPathMovesTheScheduleToo) {
    ASSERT_TRUE(recorder->RecordInBank("Q1", "AC"));
    EXPECT_EQ(schedule("Q1"), "2026-05-22 2026-05-20 1"); // first right: 2.31 days
    ASSERT_TRUE(recorder->RecordInBank("Q1", "B"));
    EXPECT_EQ(schedule("Q1"), "2026-05-21 2026-05-20 2");
    EXPECT_TRUE(store::ReviewStore::check(db()).empty());
}

TEST_F(AnswerRecorderTest, TheLogKeepsGradeTimeDurationAndSource) {
    AnswerRecorder exam(*module, store::ReviewSource::Exam);
    recorder->questionShown();
    clock.set(clock.now() + std::chrono::milliseconds(4250));
    answerInNewRun("A");
    ASSERT_TRUE(exam.RecordInBank("Q1", "AC"));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch())
            .count();
    EXPECT_EQ(textAt("select group_concat(qid||' '||(" + std::to_string(ms) +
                     " - ms)||' '||day||' '||grade||' '||dur||' '||src, '; ') from tab_revlog"),
              "Q1 0 2026-05-20 1 4250 1; Q1 0 2026-05-20 3 0 5");
}

TEST_F(AnswerRecorderTest, AQuestionWithHistoryButNoScheduleStartsFromItsHistory) {
    // Answered twice before any log, wrong now, last on 2026-05-10.
    db().exec("update tab_answ set E1 = '2026-05-10', E2 = 'B', E3 = 2, E4 = -2 where A1 = 'Q1'");
    answerInNewRun("AC");
    EXPECT_EQ(intAt("select seedanswers from tab_review where qid = 'Q1'"), 2);
    EXPECT_EQ(textAt("select seedday from tab_review where qid = 'Q1'"), "2026-05-10");
    EXPECT_NEAR(std::stod(textAt("select seedstab from tab_review where qid = 'Q1'")),
                store::fsrs::kDefaultParameters[0], 1e-12)
        << "still wrong: the state of a first wrong answer";
    EXPECT_TRUE(store::ReviewStore::check(db()).empty());
}

TEST_F(AnswerRecorderTest, AFailingScheduleWriteUndoesTheWholeAnswer) {
    answerInNewRun("A");
    db().exec("update tab_answ set E2_1 = ''");
    db().exec("create trigger fail_review before update on tab_review "
              "begin select raise(abort, 'disk says no'); end; "
              "create trigger fail_review_insert before insert on tab_review "
              "begin select raise(abort, 'disk says no'); end");
    QuestionRow row = load("Q1");
    const QuestionRow rowBefore = row;
    const std::string before = snapshot();
    EXPECT_THROW(recorder->RecordAnswer(row, "AC"), store::DbError);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(schedule("Q1"), "2026-05-21 2026-05-20 1");
    EXPECT_EQ(row.E3, rowBefore.E3);
    EXPECT_EQ(row.E4, rowBefore.E4);
}

} // namespace
} // namespace tessaro::testing
