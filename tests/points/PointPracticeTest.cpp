// A practice run over the questions of one knowledge point: the chapter practice session with
// the point's list and the point window's differences.
#include "PointTestBank.h"
#include "practice/PracticeSession.h"
#include "practice/QuestionLists.h"

namespace tessaro::testing {
namespace {

using practice::PracticeOptions;
using practice::PracticeSession;

class PointPracticeTest : public PointBank {
protected:
    void SetUp() override {
        PointBank::SetUp();
        db().exec(R"(
            insert into tab_kmmc (C1, C1_1, C2, bh) values
              ('1', '一', '一', 1), ('10', '一篇', '一篇', 2), ('1001', '一章', '一章', 3),
              ('100101', '一节', '一节', 4), ('100102', '二节', '二节', 5);
            insert into tab_tx1 (A1, B1, B2, B3) values (61, '单项选择题', 1, 1),
              (71, '简答题', 1, 1);
        )");
        addQuestion("Q3", "A", "100101", 61, {"010101001"});
        addQuestion("Q1", "A", "100102", 61, {"020101001", "010101001"});
        addQuestion("Q2", "1", "100101", 71, {"010101001", "", "010101001"});
        addQuestion("Q4", "A", "100101", 61, {"010101002"});
    }

    void TearDown() override {
        session.reset();
        PointBank::TearDown();
    }

    bool open(const std::string& ftid) {
        const auto query = practice::questionListForPoint(ftid);
        session = std::make_unique<PracticeSession>(*module, PracticeOptions::point(), 1,
                                                    store::AnswerTimeTable{});
        session->notify = [this](const practice::Notice& notice) {
            notices.push_back(notice.text);
        };
        const bool loaded = session->LoadQuestionList(query);
        if (loaded)
            session->start();
        return loaded;
    }

    std::vector<std::string> listed() {
        std::vector<std::string> ids;
        for (int record = 1; record <= session->listSize(); ++record)
            ids.push_back(session->rowAt(record).A1);
        return ids;
    }

    std::unique_ptr<PracticeSession> session;
    std::vector<std::string> notices;
};

TEST_F(PointPracticeTest, EveryQuestionNamingThePointOnceInIdOrder) {
    db().exec("update tab_answ set F1 = 1, E2 = 'zero' where A1 = 'Q3'");
    db().exec("update tab_answ set E2 = 'A', E3 = 1 where A1 = 'Q1'");
    ASSERT_TRUE(open("010101001"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Q1", "Q2", "Q3"}));
    EXPECT_EQ(session->total(), 3);
    EXPECT_EQ(session->groups(), 1);
}

TEST_F(PointPracticeTest, APointWithoutQuestionsGivesNoList) {
    EXPECT_FALSE(open("010101003"));
}

TEST_F(PointPracticeTest, AQuoteInTheCodeIsAValue) {
    addArticle("010101'04", "第九条", 1);
    addQuestion("Q9", "A", "100101", 61, {"010101'04"});
    ASSERT_TRUE(open("010101'04"));
    EXPECT_EQ(listed(), std::vector<std::string>{"Q9"});
}

TEST_F(PointPracticeTest, TheWindowsOwnTextsAndCaptions) {
    db().exec("update tab_answ set ecount = 2");
    ASSERT_TRUE(open("010101001"));
    EXPECT_EQ(session->voidCaption(), "本题作废");
    EXPECT_EQ(session->editedLine(), "");
    session->check();
    EXPECT_EQ(notices, std::vector<std::string>{"题还没做呢！"});
    session->selectType(1);
    EXPECT_EQ(session->typeLabel(), "主\n观");
    session->toggleVoid();
    EXPECT_EQ(session->voidCaption(), "取消作废");
    session->toggleVoid();
    EXPECT_EQ(session->voidCaption(), "本题作废");
    EXPECT_EQ(session->statusLine(), "本题曾被作废，现已被您取消！");
}

TEST_F(PointPracticeTest, VoidedQuestionsCanBeUnvoidedHere) {
    db().exec("update tab_answ set F1 = 1, E2 = 'zero' where A1 = 'Q1'");
    ASSERT_TRUE(open("010101001"));
    EXPECT_EQ(session->statusLine(), "本题已被您作废！");
    EXPECT_EQ(session->voidCaption(), "取消作废");
    session->toggleVoid();
    EXPECT_EQ(intAt("select F1 from tab_answ where A1 = 'Q1'"), 0);
}

TEST_F(PointPracticeTest, AnswersCountForPointsSectionsTopsAndChapters) {
    ASSERT_TRUE(open("010101001"));
    session->pressOption(1); // Q1, wrong
    session->check();
    session->nextQuestion(); // Q2, self-assessed: "1" is "can"
    session->setChoice(1);
    session->nextQuestion(); // Q3 right, recorded on closing
    session->pressOption(0);
    session->close();

    EXPECT_EQ(intAt("select q1 from tab_rule where ftid = '010101001'"), 3);
    EXPECT_EQ(intAt("select q2 from tab_rule where ftid = '010101001'"), 3);
    EXPECT_EQ(intAt("select q4 from tab_rule where ftid = '010101001'"), 1);
    EXPECT_EQ(intAt("select q2 from tab_rule where ftid = '020101001'"), 1);
    EXPECT_EQ(intAt("select q4 from tab_fgmc where id = '010101'"), 1);
    EXPECT_EQ(intAt("select q2 from tab_fgmc where id = '01'"), 3);
    EXPECT_EQ(intAt("select q2 from tab_fgmc where id = '02'"), 1);
    EXPECT_EQ(intAt("select D1 from tab_kmmc where C1 = '100102'"), 1);
    EXPECT_EQ(intAt("select D2 from tab_kmmc where C1 = '100102'"), 1);
    EXPECT_EQ(intAt("select D1 from tab_kmmc where C1 = '100101'"), 2);
    EXPECT_EQ(intAt("select D1 from tab_kmmc where C1 = '1'"), 3);
    EXPECT_EQ(textAt("select E2 from tab_answ where A1 = 'Q3'"), "A");
    EXPECT_EQ(intAt("select A2 from tab_rz"), 3);
}

} // namespace
} // namespace tessaro::testing
