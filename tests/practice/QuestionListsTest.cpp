#include "practice/QuestionLists.h"

#include "BankFixture.h"
#include "practice/ChapterNavigator.h"
#include "store/BookmarkStore.h"
#include "store/JetSql.h"
#include "store/ReviewStore.h"

namespace tessaro::testing {
namespace {

using practice::PracticeMode;

/// One question's state and whether each list holds it.
struct ListCase {
    const char* name;
    const char* e2; // nullptr for NULL
    int e4;
    int f1;
    bool inNew, inWrong, inReview;
};

class ListMembershipTest : public BankFixture, public ::testing::WithParamInterface<ListCase> {
protected:
    bool listed(PracticeMode mode, const std::string& code) {
        const auto query = practice::questionListFor(mode, code);
        auto st = db().prepare(store::jet::translate(query.sql));
        for (std::size_t i = 0; i < query.params.size(); ++i)
            st.bind(static_cast<int>(i) + 1, query.params[i]);
        return st.step();
    }
};

TEST_P(ListMembershipTest, EachModeListsItsQuestions) {
    const ListCase& c = GetParam();
    addSampleTree();
    addQuestion("Q1", "A", "100101", 61);
    auto st = db().prepare("update tab_answ set E2 = ?, E4 = ?, F1 = ?");
    if (c.e2)
        st.bind(1, c.e2);
    else
        st.bindNull(1);
    st.bind(2, c.e4).bind(3, c.f1).run();
    for (const char* code : {"100101", "1001", "100"}) {
        EXPECT_EQ(listed(PracticeMode::NewQuestions, code), c.inNew) << code;
        EXPECT_EQ(listed(PracticeMode::GridNew, code), c.inNew) << code;
        EXPECT_EQ(listed(PracticeMode::WrongQuestions, code), c.inWrong) << code;
        EXPECT_EQ(listed(PracticeMode::Review, code), c.inReview) << code;
    }
    EXPECT_FALSE(listed(PracticeMode::Review, "2001")) << "another chapter";
}

INSTANTIATE_TEST_SUITE_P(
    States, ListMembershipTest,
    ::testing::Values(ListCase{"NeverAnsweredNull", nullptr, 0, 0, true, false, false},
                      ListCase{"NeverAnsweredEmpty", "", 0, 0, true, false, false},
                      ListCase{"AnsweredRight", "A", 0, 0, false, false, true},
                      ListCase{"AnsweredWrong", "B", -3, 0, false, true, true},
                      ListCase{"Voided", "zero", -1, 1, false, false, true},
                      ListCase{"Unvoided", "zero", -1, 0, false, true, true},
                      ListCase{"UserAdded", nullptr, 0, 2, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuestionListSql, OrdersAsTheModesNeed) {
    EXPECT_NE(practice::questionListFor(PracticeMode::NewQuestions, "1")
                  .sql.find("order by a13,a10,xx,a1"),
              std::string::npos);
    EXPECT_TRUE(practice::questionListFor(PracticeMode::GridNew, "1").sql.ends_with("a13,a10,xx"));
    EXPECT_NE(practice::questionListFor(PracticeMode::Review, "1")
                  .sql.find("order by a13,e3,e4,e1,xx,a1"),
              std::string::npos);
    const auto query = practice::questionListFor(PracticeMode::WrongQuestions, "10'01");
    EXPECT_EQ(query.params, (std::vector<std::string>{"5", "10'01"})) << "the code is bound";
    EXPECT_EQ(query.sql.find("10'01"), std::string::npos);
}

class NavigatorTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        addSampleTree();
    }
};

TEST_F(NavigatorTest, TotalsScoreAndRememberedChapter) {
    practice::ChapterNavigator navigator(*module);
    navigator.refresh();
    ASSERT_EQ(navigator.rows().size(), 8u) << "the xx row is not listed";
    EXPECT_EQ(navigator.rows()[0].level(), 1);
    EXPECT_EQ(navigator.scoreText(), "分数") << "nothing answered: the caption stays";
    EXPECT_EQ(navigator.current(), 0);

    db().exec("update tab_kmmc set C3 = 9000, D1 = 8, D2 = 2 where C1 in ('100101', '200101')");
    db().exec("update tab_kmmc set C3 = 500, D1 = 100 where C1 = '1001'");
    navigator.setCurrent(3);
    EXPECT_EQ(navigator.startPractice(PracticeMode::Review),
              practice::ChapterNavigator::Start::Ready);
    EXPECT_EQ(navigator.practiceList().params.back(), "100101");
    navigator.refresh();
    EXPECT_EQ(navigator.totals().questions, 10000) << "18000 questions show as 10000";
    EXPECT_EQ(navigator.totals().answers, 16) << "only six-character rows count";
    EXPECT_EQ(navigator.scoreText(), "75.00");
    EXPECT_EQ(navigator.current(), 3) << "back on the remembered chapter";
    EXPECT_EQ(navigator.currentHeading(), "第一节");

    db().exec("update tab_kmmc set D1 = 0, D2 = 0");
    navigator.refresh();
    EXPECT_EQ(navigator.scoreText(), "75.00") << "no answers: the last score stays";
}

TEST_F(NavigatorTest, AfterARunOnlyThePractisedChapterAndTheRowsAboveItAreReloaded) {
    addQuestion("Q1", "A", "100101", 61);
    store::BookmarkStore(*module).setMarked("Q1", true);
    practice::ChapterNavigator navigator(*module);
    navigator.refresh();
    navigator.setCurrent(3);
    ASSERT_EQ(navigator.startPractice(PracticeMode::NewQuestions),
              practice::ChapterNavigator::Start::Ready);
    // What a run on 100101 changes: its row and those above it, and nothing else.
    db().exec("update tab_kmmc set C4 = 1, D1 = 2, D2 = 1, C6 = '50.00' where C1 in ('1', '10', "
              "'1001', '100101')");
    const auto changed = navigator.refreshRemembered();
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(*changed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(navigator.rows()[3].D1, 2);
    EXPECT_EQ(navigator.rows()[0].C6, "50.00");
    EXPECT_EQ(navigator.bookmarkCounts(), (std::vector<long long>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(navigator.totals().answers, 2);
    EXPECT_EQ(navigator.totals().wrong, 1);
    EXPECT_EQ(navigator.scoreText(), "50.00");
    EXPECT_EQ(navigator.current(), 3);

    // Another chapter changed meanwhile: the totals tell, and everything is read again.
    db().exec("update tab_kmmc set D1 = 4 where C1 = '200101'");
    EXPECT_EQ(navigator.refreshRemembered(), std::nullopt);
    EXPECT_EQ(navigator.rows()[7].D1, 4);
    EXPECT_EQ(navigator.totals().answers, 6);
    EXPECT_EQ(navigator.current(), 3);
}

TEST_F(NavigatorTest, SubjectsAndPartsCannotBePractised) {
    practice::ChapterNavigator navigator(*module);
    navigator.refresh();
    navigator.setCurrent(1); // code "10"
    EXPECT_EQ(navigator.startPractice(PracticeMode::NewQuestions),
              practice::ChapterNavigator::Start::NeedChapter);
    EXPECT_TRUE(navigator.practiceList().sql.empty()) << "no list for a part";
    EXPECT_EQ(navigator.RememberedChapter(), "10");
    navigator.setCurrent(2); // "1001", a row of 4 characters is practised as a whole
    EXPECT_EQ(navigator.startPractice(PracticeMode::NewQuestions),
              practice::ChapterNavigator::Start::Ready);
    EXPECT_EQ(practice::emptyListNotice(PracticeMode::WrongQuestions).text, "本章节下没有错题！");
    EXPECT_EQ(practice::emptyListNotice(PracticeMode::GridNew).text, "恭喜，习题已做完！");
}

TEST_F(NavigatorTest, GuidanceBelongsToTheCurrentChapter) {
    db().exec("update tab_kmmc set jx = x'7b5c72746631207d' where C1 = '1001'");
    practice::ChapterNavigator navigator(*module);
    navigator.refresh();
    navigator.setCurrent(2); // "1001"
    EXPECT_TRUE(navigator.currentHasGuidance());
    EXPECT_EQ(navigator.currentGuidance(),
              (std::vector<std::uint8_t>{'{', '\\', 'r', 't', 'f', '1', ' ', '}'}));
    navigator.setCurrent(3);
    EXPECT_FALSE(navigator.currentHasGuidance());
    EXPECT_EQ(navigator.currentGuidance(), std::nullopt);
}

TEST_F(NavigatorTest, EmptySyllabus) {
    db().exec("delete from tab_kmmc");
    practice::ChapterNavigator navigator(*module);
    navigator.refresh();
    EXPECT_TRUE(navigator.rows().empty());
    EXPECT_EQ(navigator.startPractice(PracticeMode::NewQuestions),
              practice::ChapterNavigator::Start::NoRow);
}

TEST_F(BankFixture, DueReviewListHoldsDueQuestionsMostOverdueFirst) {
    addSampleTree();
    for (const char* id : {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"})
        addQuestion(id, "A", "100101", 61);
    db().exec("update tab_answ set F1 = 1 where A1 = 'Q5'");
    // Due yesterday, long ago, today, tomorrow; a voided one due long ago; Q6 never answered.
    db().exec("insert into tab_review (qid, due, stab, diff, lastday) values "
              "('Q1', '2026-05-19', 1, 5, '2026-05-18'), "
              "('Q2', '2026-04-01', 6, 5, '2026-03-26'), "
              "('Q3', '2026-05-20', 1, 7, '2026-05-19'), "
              "('Q4', '2026-05-21', 1, 7, '2026-05-20'), "
              "('Q5', '2026-01-01', 1, 7, '2025-12-31')");
    std::vector<std::string> ids;
    store::QuestionStore(*module).readList(
        practice::dueReviewList(),
        [&](const store::Statement& row) { ids.push_back(row.text(0)); });
    EXPECT_EQ(ids, (std::vector<std::string>{"Q2", "Q1", "Q3"}));
    EXPECT_EQ(store::ReviewStore(*module).dueCount(store::today()), 3);
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(store::ReviewStore(*module).dueCount(store::today()), 4);
    EXPECT_EQ(practice::dueReviewList().params, std::vector<std::string>{"2026-05-21"});
}

} // namespace
} // namespace tessaro::testing
