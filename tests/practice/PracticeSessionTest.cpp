/*
 * Tests for PracticeSession, run against the sample chapter tree of BankFixture with three
 * question types added to tab_tx1. Each test seeds questions and then calls open, which builds a
 * fresh session, loads the list for a mode and starts it. The test then drives the session through
 * the same calls a window's buttons and keys would make. Assertions read both the session's view
 * state (groups of twenty, number and type buttons, gauge, captions, page state) and the rows it
 * writes, through stored, textAt and intAt. recordedState snapshots every table an answer could
 * touch, so the recite tests can show that nothing changed.
 */
#include "practice/PracticeSession.h"

#include "BankFixture.h"
#include "practice/QuestionLists.h"

#include <chrono>

namespace tessaro::testing {
namespace {

using practice::GroupMove;
using practice::MarkMode;
using practice::PracticeMode;
using practice::PracticeSession;
using question::Verdict;

// Pads to three digits, e.g. 7 gives "Q007" and 45 gives "Q045", so up to 999 the ids sort as
// strings in the same order as their numbers.
std::string questionId(int i) {
    char id[16];
    std::snprintf(id, sizeof id, "Q%03d", i);
    return id;
}

class PracticeSessionTest : public BankFixture {
protected:
    // The three rows in tab_tx1 (61, 66, 71) are what the type buttons are built from: the
    // all-types button plus one per row, four in all.
    void SetUp() override {
        BankFixture::SetUp();
        addSampleTree();
        db().exec("insert into tab_tx1 (A1, B1, B2, B3) values (61, '单项选择题', 1, 1), "
                  "(66, '多项选择题', 1, 2), (71, '简答题', 1, 1)");
    }

    // The session is dropped before the base teardown runs, because it was constructed over the
    // fixture's module.
    void TearDown() override {
        session.reset();
        BankFixture::TearDown();
    }

    /// count questions of chapter 100101, type 61 with key "A", then the given extra ones.
    void addQuestions(int count, int type = 61, int first = 1) {
        // Type 66 questions get the two-letter key "AC" and all others get "A"; ids run from
        // first, so addQuestions(3, 66, 26) adds Q026 to Q028.
        for (int i = first; i < first + count; ++i)
            addQuestion(questionId(i), type == 66 ? "AC" : "A", "100101", type);
    }

    // Replaces any earlier session, so a test can reopen in another mode after close. answerTimes
    // is passed at construction, so it must be set before this call. start runs only when the list
    // loaded, and loaded keeps that result for ASSERTs.
    void open(PracticeMode mode = PracticeMode::NewQuestions, const std::string& code = "100101") {
        const auto query = practice::questionListFor(mode, code);
        session = std::make_unique<PracticeSession>(*module, practice::PracticeOptions::chapter(),
                                                    1, answerTimes);
        session->notify = [this](const practice::Notice& notice) {
            notices.push_back(notice.text);
        };
        loaded = session->LoadQuestionList(query);
        if (loaded)
            session->start();
    }

    // coalesce maps NULL to "<null>" and a missing row gives "<no row>", so tests can tell NULL,
    // an empty string and an absent question apart; the column name is pasted into the SQL, so
    // only the literal names from the tests are passed.
    std::string stored(const std::string& id, const std::string& column) {
        auto st =
            db().prepare("select coalesce(" + column + ", '<null>') from tab_answ where A1 = ?");
        st.bind(1, id);
        return st.step() ? st.text(0) : "<no row>";
    }

    std::unique_ptr<PracticeSession> session;
    /// The answer times the main window would hand the run (none: 600 ms per gauge tick).
    store::AnswerTimeTable answerTimes;
    // Every notice text the session raises, in the order raised; tests compare the whole vector to
    // prove a notice came exactly once or not at all.
    std::vector<std::string> notices;
    bool loaded = false;
};

// One size case: how many questions, how many groups of twenty are expected, and how many number
// buttons the last group uses, e.g. 45 questions make 3 groups with 45 - 40 = 5 in the last.
struct GroupCase {
    const char* name;
    int questions;
    int groups;
    int lastGroupCount;
};

class GroupsTest : public PracticeSessionTest, public ::testing::WithParamInterface<GroupCase> {};

// Walks to the last group and checks its twenty buttons: first = (groups - 1) * 20 + 1, so for 63
// questions buttons 0 to 2 carry tags 61 to 63 and buttons 3 to 19 are disabled with tag 0.
TEST_P(GroupsTest, ListIsCutIntoGroupsOfTwenty) {
    addQuestions(GetParam().questions);
    open();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(session->groups(), GetParam().groups);
    EXPECT_EQ(session->total(), GetParam().questions);
    EXPECT_EQ(session->nextGroupEnabled(), GetParam().groups > 1);
    EXPECT_FALSE(session->previousGroupEnabled());
    // After every nextGroup, previous must be enabled, and next only while groups remain.
    while (session->groupNo() < session->groups()) {
        session->nextGroup();
        EXPECT_EQ(session->nextGroupEnabled(), session->groupNo() < session->groups())
            << "group " << session->groupNo();
        EXPECT_TRUE(session->previousGroupEnabled());
    }
    EXPECT_FALSE(session->nextGroupEnabled());
    const auto& buttons = session->numberButtons();
    const int first = (GetParam().groups - 1) * 20 + 1;
    for (int i = 0; i < 20; ++i) {
        const bool used = i < GetParam().lastGroupCount;
        EXPECT_EQ(buttons[i].enabled, used) << i;
        EXPECT_EQ(buttons[i].tag, used ? first + i : 0) << i;
    }
    EXPECT_EQ(session->current(), first) << "a new group opens at its first question";
}

// The lambda names each instance after its case, so a failure reads as
// Sizes/GroupsTest.ListIsCutIntoGroupsOfTwenty/FortyFive.
INSTANTIATE_TEST_SUITE_P(Sizes, GroupsTest,
                         ::testing::Values(GroupCase{"One", 1, 1, 1},
                                           GroupCase{"Twenty", 20, 1, 20},
                                           GroupCase{"TwentyOne", 21, 2, 1},
                                           GroupCase{"FortyFive", 45, 3, 5},
                                           GroupCase{"SixtyThree", 63, 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// positionText is the place within the group, so questions 20 and 40 both show "20", while
// selectedNumber is the zero-based button index, 19 for question 40. Stepping back from 41 opens
// group 2 at its last question, but a group button opens a group at its first.
TEST_F(PracticeSessionTest, MovesAcrossGroupBoundaries) {
    addQuestions(45);
    open();
    for (int i = 1; i < 20; ++i)
        session->nextQuestion();
    EXPECT_EQ(session->current(), 20);
    EXPECT_EQ(session->positionText(), "20");
    session->nextQuestion();
    EXPECT_EQ(session->groupNo(), 2);
    EXPECT_EQ(session->current(), 21);
    EXPECT_TRUE(session->previousGroupEnabled());
    session->nextGroup();
    EXPECT_EQ(session->current(), 41);
    EXPECT_FALSE(session->nextGroupEnabled());
    session->previousQuestion();
    EXPECT_EQ(session->groupNo(), 2);
    EXPECT_EQ(session->current(), 40) << "stepping back opens the previous group on its last";
    EXPECT_EQ(session->positionText(), "20");
    EXPECT_EQ(session->selectedNumber(), 19);
    EXPECT_TRUE(session->nextGroupEnabled());
    session->previousGroup();
    EXPECT_EQ(session->current(), 1) << "the group button opens a group at its first question";
    EXPECT_FALSE(session->previousGroupEnabled());
    EXPECT_FALSE(session->previousEnabled());
    session->previousQuestion();
    EXPECT_EQ(session->current(), 1) << "nothing before the first question";
    // From group 1, two nextGroup calls reach 41, and ten steps then land on the last question,
    // 45, where next is disabled.
    session->nextGroup();
    session->nextGroup();
    for (int i = 0; i < 10; ++i)
        session->nextQuestion();
    EXPECT_EQ(session->current(), 45);
    EXPECT_FALSE(session->nextEnabled());
}

// Leaving a question records it: B against key A stores E2_1 "B" and E4 "-3" and paints the
// button's upper half Wrong. check paints only the lower half and leaves answering possible; the
// upper half follows on leaving. Checking an unanswered question gives a single notice.
TEST_F(PracticeSessionTest, LeavingRecordsTheAnswerAndPaintsItsButton) {
    addQuestions(3);
    open();
    session->pressOption(1); // B, wrong
    session->nextQuestion();
    EXPECT_EQ(stored("Q001", "E2_1"), "B");
    EXPECT_EQ(stored("Q001", "E4"), "-3");
    EXPECT_EQ(session->numberButtons()[0].up, Verdict::Wrong);
    session->pressOption(0); // A, right
    session->check();
    EXPECT_EQ(session->numberButtons()[1].down, Verdict::Right);
    EXPECT_EQ(session->numberButtons()[1].up, Verdict::Unanswered) << "checking paints down only";
    EXPECT_TRUE(session->answerEnabled());
    session->nextQuestion();
    EXPECT_EQ(session->numberButtons()[1].up, Verdict::Right);
    session->check();
    EXPECT_EQ(notices, (std::vector<std::string>{"请先做出答案！"}));
    session->previousQuestion();
    EXPECT_EQ(session->pageState().down[0], true) << "a revisited question shows its answer";
    EXPECT_EQ(intAt("select A2 from tab_rz"), 2);
}

// Releasing every option via setPageState and then leaving records an empty E2_1 and restores the
// Unanswered face, while E2 keeps the "A" recorded earlier.
TEST_F(PracticeSessionTest, ClearingAnAnswerRestoresTheUnansweredFace) {
    addQuestions(2);
    open();
    session->pressOption(0);
    session->nextQuestion();
    session->previousQuestion();
    session->pressOption(0); // single choice: pressing again keeps it down
    auto state = session->pageState();
    state.down.fill(false);
    session->setPageState(state);
    session->nextQuestion();
    EXPECT_EQ(session->numberButtons()[0].up, Verdict::Unanswered);
    EXPECT_EQ(stored("Q001", "E2_1"), "");
    EXPECT_EQ(stored("Q001", "E2"), "A") << "the last recorded answer stays";
}

// 25 single-choice questions and 3 multiple-choice ones. Choosing type 2 first records the answer
// on Q002, then rebuilds the list: numbering restarts at tag 1 with 3 questions in one group on
// the multiple-choice page. Type 3 has no questions, so the selection falls back to type 2.
TEST_F(PracticeSessionTest, TypeChangeRecordsSilentlyAndRestartsTheGroups) {
    addQuestions(25, 61, 1);
    addQuestions(3, 66, 26);
    open();
    ASSERT_EQ(session->typeButtons().size(), 4u);
    EXPECT_EQ(session->typeButtons()[0].caption, "任意");
    EXPECT_TRUE(session->typeButtons()[1].enabled);
    EXPECT_FALSE(session->typeButtons()[3].enabled) << "no question of type 71";
    session->nextQuestion();
    session->pressOption(0);
    session->selectType(2);
    EXPECT_EQ(stored("Q002", "E2_1"), "A");
    EXPECT_EQ(session->numberButtons()[0].tag, 1);
    EXPECT_EQ(session->total(), 3);
    EXPECT_EQ(session->groups(), 1);
    EXPECT_EQ(session->page(), question::kMultiple);
    EXPECT_EQ(session->typeLabel(), "多\n项");
    session->selectType(3);
    EXPECT_EQ(session->selectedType(), 2) << "an empty type gives the previous one back";
    EXPECT_EQ(session->total(), 3);
}

// Type 90 has no row in tab_tx1, so its questions go to the self-assessed page. This must also
// hold when one follows a single-choice question and when it is the first on screen.
TEST_F(PracticeSessionTest, UnmappedTypeIsGradedByTheLearner) {
    addQuestion("Q1", "1", "100101", 90);
    addQuestion("Q2", "A", "100101", 61);
    addQuestion("Q3", "A", "100101", 90);
    db().exec("update tab_answ set xx = 1 where A1='Q1'");
    open(PracticeMode::GridNew);
    // Ordered by type: Q2 (61) first, then Q1 and Q3 (90).
    EXPECT_EQ(session->currentRow()->A1, "Q2");
    EXPECT_EQ(session->page(), question::kSingle);
    session->nextQuestion();
    // Not the single-choice page left from before, where it could not be answered.
    EXPECT_EQ(session->page(), question::kSelfAssessed) << "shown after a single choice";
    db().exec("delete from tab_answ where A1 = 'Q2'");
    open(PracticeMode::GridNew);
    EXPECT_EQ(session->page(), question::kSelfAssessed) << "shown first";
}

// The table pairs type 61 with 1200 ms per tick. After 60 s, 60000 / 1200 = 50 ticks; at 120 s the
// gauge is full at 100. Two polls after that still give only one notice and set csbs to "Y", and
// the question can still be answered and checked.
TEST_F(PracticeSessionTest, GaugeRunsOutOnceAndTheQuestionStaysAnswerable) {
    addQuestions(2);
    answerTimes = {{61}, {1200}};
    open();
    EXPECT_EQ(session->gaugeInterval(), 1200);
    clock.advance(std::chrono::seconds(60));
    EXPECT_EQ(session->gauge(), 50);
    session->pollGauge();
    EXPECT_TRUE(notices.empty());
    clock.advance(std::chrono::seconds(60));
    session->pollGauge();
    session->pollGauge();
    EXPECT_EQ(notices, (std::vector<std::string>{"到时间了"}));
    EXPECT_EQ(stored("Q001", "csbs"), "Y");
    EXPECT_EQ(session->gauge(), 100);
    session->pressOption(0);
    session->check();
    EXPECT_EQ(stored("Q001", "E2"), "A");
    EXPECT_EQ(stored("Q001", "csbs"), "Y");
    session->nextQuestion();
    EXPECT_EQ(session->gauge(), 0) << "each question starts a fresh gauge";
}

// Type 66 has no entry in the table, so the 600 ms default applies.
TEST_F(PracticeSessionTest, TypeWithoutTimeGetsOneMinute) {
    addQuestions(1, 66);
    answerTimes = {{61}, {1200}};
    open();
    EXPECT_EQ(session->gaugeInterval(), 600);
}

// 125 s shows as "0:02:05" on the stopwatch and is logged as "00:02:05". close is called twice,
// and the single-row reads of tab_rz still expect just that one time.
TEST_F(PracticeSessionTest, ClosingRecordsTheQuestionOnScreenAndAddsTheTime) {
    addQuestions(2);
    open();
    clock.advance(std::chrono::seconds(125));
    EXPECT_EQ(session->stopwatchText(), "0:02:05");
    session->pressOption(0);
    session->close();
    session->close();
    EXPECT_EQ(stored("Q001", "E2"), "A");
    EXPECT_EQ(textAt("select D1 from tab_rz"), "00:02:05");
    EXPECT_EQ(textAt("select C6 from tab_kmmc where C1 = '100101'"), "100.00");
}

// Voiding and then unvoiding a question that was never answered resets F1 to "0" and keeps E2
// NULL, so NewQuestions still lists it and Review does not.
TEST_F(PracticeSessionTest, VoidingThenUnvoidingANewQuestionLeavesItNew) {
    addQuestions(2);
    open();
    session->toggleVoid();
    session->toggleVoid();
    EXPECT_EQ(stored("Q001", "F1"), "0");
    EXPECT_EQ(stored("Q001", "E2"), "<null>");
    session->close();
    open(PracticeMode::NewQuestions);
    EXPECT_EQ(session->total(), 2) << "new again";
    open(PracticeMode::Review);
    EXPECT_EQ(session->total(), 0) << "never answered, nothing to review";
}

// The same toggle on an answered question leaves E2 as "zero", so the question counts as answered:
// Review lists it and NewQuestions does not.
TEST_F(PracticeSessionTest, VoidingThenUnvoidingAnAnsweredQuestionKeepsZero) {
    addQuestions(2);
    open();
    session->pressOption(0);
    session->nextQuestion();
    session->previousQuestion();
    session->toggleVoid();
    EXPECT_EQ(session->statusLine(), "本题已被您作废！");
    EXPECT_EQ(session->voidCaption(), "取消作废");
    EXPECT_EQ(stored("Q001", "F1"), "1");
    session->toggleVoid();
    EXPECT_EQ(session->statusLine(), "本题曾被作废，现已被您取消！");
    EXPECT_EQ(session->voidCaption(), "题目作废");
    EXPECT_EQ(stored("Q001", "F1"), "0");
    EXPECT_EQ(stored("Q001", "E2"), "zero");
    session->close();
    open(PracticeMode::NewQuestions);
    EXPECT_EQ(session->total(), 1) << "no longer new";
    open(PracticeMode::Review);
    EXPECT_EQ(session->total(), 1) << "listed in review";
}

// The caption follows whether the note has text beyond blanks, but the note is stored exactly as
// given.
TEST_F(PracticeSessionTest, NoteIsStoredAndNamesTheButton) {
    addQuestions(1);
    open();
    EXPECT_EQ(session->noteCaption(), "笔记");
    session->saveNote("remember");
    EXPECT_EQ(session->noteCaption(), "有内容");
    EXPECT_EQ(stored("Q001", "A14"), "remember");
    session->saveNote("   ");
    EXPECT_EQ(session->noteCaption(), "笔记");
    EXPECT_EQ(stored("Q001", "A14"), "   ") << "stored as written";
}

// Ids of the form stem "-1" are shown as grouped; the four-byte A15 value of the first stem
// becomes a four-byte heading. The second stem has no tab_title row, and Q9 has no tab_exer row;
// both give empty panes with no failure and no notice.
TEST_F(PracticeSessionTest, ContentOfGroupsAndMissingRows) {
    addQuestion("G00000000000000A-1", "A", "100101", 61);
    addQuestion("G00000000000000B-1", "A", "100101", 61);
    addQuestion("Q9", "A", "100101", 61);
    db().exec("insert into tab_title (A1, A15) values ('G00000000000000A', x'7374656d')");
    db().exec("delete from tab_exer where A1 = 'Q9'");
    open(PracticeMode::NewQuestions);
    ASSERT_EQ(session->content().id, "G00000000000000A-1");
    EXPECT_TRUE(session->content().grouped);
    EXPECT_EQ(session->content().heading.size(), 4u);
    session->nextQuestion();
    EXPECT_TRUE(session->content().grouped);
    EXPECT_TRUE(session->content().heading.empty()) << "missing stem: empty top pane";
    session->nextQuestion();
    EXPECT_FALSE(session->content().grouped);
    EXPECT_TRUE(session->content().text.empty()) << "missing content row: empty pane";
    EXPECT_FALSE(session->content().failed);
    EXPECT_TRUE(notices.empty());
}

// With no rows in tab_tx1, only the all-types button remains, and every question is still listed.
TEST_F(PracticeSessionTest, EmptyTypeTableLeavesOnlyAllTypes) {
    db().exec("delete from tab_tx1");
    addQuestions(2);
    open();
    ASSERT_EQ(session->typeButtons().size(), 1u);
    EXPECT_EQ(session->total(), 2);
}

// Opening a new run clears the per-run answer column E2_1 left by the previous run and repaints
// the button as Unanswered.
TEST_F(PracticeSessionTest, NewRunClearsTheAnswersOfTheLastOne) {
    addQuestions(2);
    open();
    session->pressOption(0);
    session->close();
    open(PracticeMode::Review);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(stored("Q001", "E2_1"), "");
    EXPECT_EQ(session->numberButtons()[0].up, Verdict::Unanswered);
    EXPECT_EQ(session->occurrenceText(), "2");
}

// A lowercase 'b' selects option B, Enter moves forward and Backspace moves back; leaving by key
// records the answer just as the buttons do.
TEST_F(PracticeSessionTest, KeysMoveAndAnswer) {
    addQuestions(3);
    open();
    EXPECT_EQ(session->page(), question::kSingle);
    session->handleKey('b');
    EXPECT_EQ(question::CaptureAnswer(session->page(), session->pageState()), "B");
    session->handleKey(question::kEnterKey);
    EXPECT_EQ(session->current(), 2);
    session->handleKey(question::kBackspaceKey);
    EXPECT_EQ(session->current(), 1);
    EXPECT_EQ(stored("Q001", "E2_1"), "B");
}

} // namespace
} // namespace tessaro::testing

namespace tessaro::testing {
namespace {

/// Everything an answer, a void, a time-out or a run's time could move: the questions' history,
/// the day's log, the chapters, the points, the review schedule and its log.
std::string recordedState(store::Database& db) {
    // One line per query; a query with no value adds "<empty>", so an empty table and an empty
    // string cannot look alike.
    std::string all;
    for (const char* sql :
         {"select group_concat(A1||coalesce(E2,'-')||'/'||coalesce(E1,'-')||'/'||E3||'/'||E4||'/'"
          "||F1||'/'||coalesce(csbs,'-')||'/'||coalesce(A14,'-'), ';') from "
          "(select * from tab_answ order by A1)",
          "select group_concat(A1||'/'||A2||'/'||A3||'/'||B1||'/'||B2||'/'||coalesce(D1,'-'), ';') "
          "from tab_rz",
          "select group_concat(C1||'/'||C4||'/'||D1||'/'||D2||'/'||coalesce(C6,'-'), ';') from "
          "(select * from tab_kmmc order by C1)",
          "select group_concat(ftid||'/'||q1||'/'||q2||'/'||q4, ';') from tab_rule",
          "select count(*) from tab_review", "select count(*) from tab_revlog"})
        all += db.scalarText(sql).value_or("<empty>") + "\n";
    return all;
}

// A separate fixture name only, so the recite-mode tests are grouped together.
class ReciteTest : public PracticeSessionTest {};

// In recite mode the page shows the key and the gauge stops. The snapshot taken before recite mode
// starts must match after every way of answering, moving, voiding, timing out, changing type and
// closing, and only one notice explains why nothing is recorded.
TEST_F(ReciteTest, ShowsTheKeyAndRecordsNothingWhateverTheLearnerDoes) {
    addQuestions(3);
    addQuestions(1, 66, 4);
    open();
    const std::string before = recordedState(db());
    session->setRecite(true);
    ASSERT_TRUE(session->recite());
    EXPECT_EQ(session->pageState().down[0], true) << "the key A stands on the page";
    EXPECT_EQ(session->pageState().down[1], false);
    EXPECT_FALSE(session->gaugeRunning()) << "no time runs out on a question read";

    // Every way of answering, leaving, voiding and closing.
    session->pressOption(1);
    session->check();
    session->nextQuestion();
    session->handleKey('B');
    session->handleKey(question::kEnterKey);
    session->toggleVoid();
    // Thirty minutes is far beyond any gauge interval used here, so in practice mode this poll
    // would have raised the time-out.
    clock.advance(std::chrono::minutes(30));
    session->pollGauge();
    session->selectType(2); // multiple choice: its key AC
    EXPECT_EQ(session->pageState().down[0], true);
    EXPECT_EQ(session->pageState().down[2], true);
    session->close();

    EXPECT_EQ(recordedState(db()), before);
    EXPECT_EQ(notices, (std::vector<std::string>{"背题模式不记录答题。"}));
}

// Turning recite on records the pending wrong answer B as leaving would (E3 "1"), then shows the
// key. Turning it off restores B and the gauge, and the next answer is recorded again, raising E3
// to "2".
TEST_F(ReciteTest, TurningItOnRecordsTheAnswerGivenAndOffShowsItAgain) {
    addQuestions(2);
    open();
    session->pressOption(1); // B, wrong, not yet recorded
    session->setRecite(true);
    EXPECT_EQ(stored("Q001", "E2"), "B") << "the answer given counts, as leaving would count it";
    EXPECT_EQ(stored("Q001", "E3"), "1");
    EXPECT_EQ(session->pageState().down[0], true) << "now the key";
    EXPECT_EQ(session->pageState().down[1], false);
    session->setRecite(false);
    EXPECT_EQ(session->pageState().down[1], true) << "the learner's answer again";
    EXPECT_TRUE(session->gaugeRunning());
    session->pressOption(0);
    session->nextQuestion();
    EXPECT_EQ(stored("Q001", "E2"), "A") << "practice records again";
    EXPECT_EQ(stored("Q001", "E3"), "2");
}

// tab_mark starts with a lowercase 'q021' row, and the button for Q021 still shows it as marked;
// unmarking removes that row, leaving only Q002. Marks follow the question across group changes
// and write nothing to tab_rz.
TEST_F(PracticeSessionTest, BookmarksFollowTheQuestionAndItsNumber) {
    addQuestions(22);
    db().exec("insert into tab_mark (qid, day) values ('q021', '2026-05-01')");
    open();
    EXPECT_FALSE(session->bookmarked());
    session->nextQuestion();
    session->toggleBookmark(); // Q002
    EXPECT_TRUE(session->bookmarked());
    EXPECT_TRUE(session->numberButtons()[1].marked);
    EXPECT_FALSE(session->numberButtons()[0].marked);
    EXPECT_EQ(textAt("select group_concat(qid, ',') from (select qid from tab_mark order by qid)"),
              "Q002,q021");
    session->nextGroup();
    EXPECT_TRUE(session->numberButtons()[0].marked) << "Q021, marked before the run";
    session->toggleBookmark(); // Q021 unmarked
    EXPECT_FALSE(session->numberButtons()[0].marked);
    session->previousGroup();
    EXPECT_TRUE(session->numberButtons()[1].marked) << "Q002 keeps its mark";
    EXPECT_EQ(textAt("select group_concat(qid) from tab_mark"), "Q002");
    EXPECT_EQ(intAt("select count(*) from tab_rz"), 0) << "a mark is no answer";
}

} // namespace
} // namespace tessaro::testing
