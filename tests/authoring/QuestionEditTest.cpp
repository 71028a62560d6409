#include "authoring/QuestionEdit.h"

#include "AuthoringFixture.h"
#include "richtext/PlainText.h"
#include "richtext/RtfReader.h"

namespace tessaro::testing {
namespace {

using authoring::QuestionEdit;

class QuestionEditTest : public AuthoringFixture {
protected:
    std::unique_ptr<QuestionEdit> open(const std::string& id) {
        auto edit = std::make_unique<QuestionEdit>(*module, id, 1);
        EXPECT_TRUE(edit->load());
        return edit;
    }

    std::string plainOf(const std::string& sql) {
        return richtext::plainText(richtext::readRtf(textAt(sql)).document);
    }
};

TEST_F(QuestionEditTest, LoadsTheQuestionWithItsPointLines) {
    auto edit = open("Q002");
    EXPECT_EQ(edit->form().answer(), "B");
    EXPECT_EQ(edit->form().optionCount(), 4);
    EXPECT_EQ(edit->form().type()->code, 61);
    EXPECT_EQ(edit->form().points().ftids(),
              (std::vector<std::string>{"ABCDEF0001", "ABCDEG0001"}));
    EXPECT_EQ(edit->form().points().lines()[1], "Section A21");
    EXPECT_FALSE(edit->question().grouped());
    EXPECT_FALSE(QuestionEdit(*module, "NOPE", 1).load());
}

TEST_F(QuestionEditTest, RemovingTwoPointsAndAddingOneLeavesEveryCounterRight) {
    addQuestion("Q003", "A", "100101", 61, {"ABCDEF0002", "KLMNOP0001", "ABCDEF0001"});
    db().exec("update tab_kmmc set C3 = 3 where C1 in ('1', '10', '1001', '100101');"
              "update tab_rule set q = q + 1 where ftid in ('ABCDEF0002', 'KLMNOP0001', "
              "'ABCDEF0001'); update tab_fgmc set q = q + 1 where id in ('AB', 'ABCDEF', 'KL', "
              "'KLMNOP')");
    ASSERT_TRUE(counterProblems().empty()) << ::testing::PrintToString(counterProblems());
    auto edit = open("Q003");
    edit->form().points().remove(1);
    edit->form().points().remove(1);
    edit->form().points().append("ABCDEG0001", "Section A2[1]");
    ASSERT_TRUE(edit->save(text("改过的题"), text("新解析"), text("")).saved);
    EXPECT_EQ(stored("Q003", "K3") + "," + stored("Q003", "K4") + "," + stored("Q003", "K5"),
              "ABCDEF0002,ABCDEG0001,");
    EXPECT_EQ(intAt("select q from tab_rule where ftid = 'KLMNOP0001'"), 0);
    EXPECT_EQ(intAt("select q from tab_fgmc where id = 'KL'"), 0);
    EXPECT_EQ(intAt("select q from tab_rule where ftid = 'ABCDEG0001'"), 2);
    EXPECT_TRUE(counterProblems().empty()) << ::testing::PrintToString(counterProblems());
    EXPECT_EQ(plainOf("select A15 from tab_exer where A1 = 'Q003'"), "改过的题");
    EXPECT_EQ(plainOf("select jx from tab_exer where A1 = 'Q003'"), "新解析");
}

TEST_F(QuestionEditTest, EachSaveRaisesEcountOnce) {
    auto edit = open("Q001");
    ASSERT_TRUE(edit->save(text("一"), text(""), text("")).saved);
    ASSERT_TRUE(edit->save(text("二"), text(""), text("")).saved);
    EXPECT_EQ(stored("Q001", "ecount"), "2");
    EXPECT_EQ(edit->question().ecount, 2);
    EXPECT_EQ(textAt("select ifnull(jx, 'none') from tab_exer where A1 = 'Q001'"), "none");
}

TEST_F(QuestionEditTest, SubjectiveTypeOpensFixedAndTypeStaysListed) {
    addQuestion("Q004", "1", "100101", 71);
    db().exec("update tab_answ set A2_1 = 9 where A1 = 'Q004'");
    auto edit = open("Q004");
    EXPECT_EQ(edit->form().optionCount(), 1);
    EXPECT_EQ(edit->form().answer(), "1");
    EXPECT_FALSE(edit->form().answerEnabled());
    // Choosing an objective type keeps the answer and frees both boxes.
    edit->form().changeType(0);
    EXPECT_EQ(edit->form().answer(), "1");
    EXPECT_TRUE(edit->form().answerEnabled());
    edit->form().setAnswer("c");
    // The count the subjective type fixed at one goes back to the stored one, within the six
    // the question view shows, rather than leaving a key that could never be chosen.
    EXPECT_EQ(edit->form().optionCount(), 6);
    EXPECT_TRUE(edit->form().optionCountEnabled());
    edit->form().setOptionCount(4);
    ASSERT_TRUE(edit->save(text("题"), text(""), text("")).saved);
    EXPECT_EQ(stored("Q004", "A13"), "61");
    EXPECT_EQ(stored("Q004", "A2"), "C");
}

TEST_F(QuestionEditTest, AnUnlistedTypeIsKept) {
    addQuestion("Q005", "A", "100101", 99);
    auto edit = open("Q005");
    EXPECT_EQ(edit->form().typeIndex(), -1);
    ASSERT_TRUE(edit->save(text("题"), text(""), text("")).saved);
    EXPECT_EQ(stored("Q005", "A13"), "99");
}

TEST_F(QuestionEditTest, GroupedQuestionSavesItsStem) {
    const std::string group = "G100101000000001";
    addQuestion(group + "-01", "A", "100101", 61);
    db().exec("insert into tab_title (A1, A15) values ('" + group + "', x'7b7d')");
    auto edit = open(group + "-01");
    ASSERT_TRUE(edit->question().grouped());
    ASSERT_TRUE(edit->question().stem);
    ASSERT_TRUE(edit->save(text("小题"), text(""), text("新的材料")).saved);
    EXPECT_EQ(plainOf("select A15 from tab_title where A1 = '" + group + "'"), "新的材料");
}

TEST_F(QuestionEditTest, FailingSaveWritesNothing) {
    db().exec("create trigger refuse before update on tab_exer "
              "begin select raise(abort, 'disk full'); end");
    auto edit = open("Q002");
    edit->form().points().remove(0);
    const std::string before = snapshot();
    const auto result = edit->save(text("改"), text(""), text(""));
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message, "保存试题出现错误！");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(edit->question().ecount, 0);
}

} // namespace
} // namespace tessaro::testing

namespace tessaro::testing {
namespace {

TEST_F(AuthoringFixture, RecountsSetPointAndEntryCountersFromTheRows) {
    db().exec("update tab_rule set q = 99; update tab_fgmc set q = 99");
    store::QuestionWriter writer(*module);
    writer.RecountPoint("ABCDEF0001");
    writer.recount({"ABCDEG0001", "KLMNOP0001"}, {"AB", "ABCDEF", "ABCDEG", "KL", "KLMNOP"});
    EXPECT_EQ(textAt("select group_concat(ftid || '=' || q, ' ') from tab_rule"),
              "ABCDEF0001=2 ABCDEF0002=99 ABCDEG0001=1 KLMNOP0001=0");
    EXPECT_EQ(textAt("select group_concat(id || '=' || q, ' ') from tab_fgmc"),
              "AB=2 ABCDEF=2 ABCDEG=1 KL=0 KLMNOP=0");
}

} // namespace
} // namespace tessaro::testing
