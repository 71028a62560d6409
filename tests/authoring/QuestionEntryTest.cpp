#include "authoring/QuestionEntry.h"

#include "AuthoringFixture.h"
#include "richtext/PlainText.h"
#include "richtext/RtfReader.h"

#include <algorithm>

namespace tessaro::testing {
namespace {

using authoring::Focus;
using authoring::QuestionEntry;
using authoring::SaveResult;

class QuestionEntryTest : public AuthoringFixture {
protected:
    void SetUp() override {
        AuthoringFixture::SetUp();
        entry = std::make_unique<QuestionEntry>(*module, "100101", 1);
    }

    /// The learner's question the last save wrote.
    std::string newestId() { return textAt("select max(A1) from tab_answ where A1 like 'US%'"); }

    void attach(const std::string& ftid) { entry->form().points().append(ftid, ftid); }

    std::unique_ptr<QuestionEntry> entry;
};

TEST_F(QuestionEntryTest, OffersTheTypesOfThePaperKindItIsGiven) {
    db().exec("insert into tab_tx2 (A1, B1, B2, B3) values (66, '多选', 1, 1)");
    const QuestionEntry second(*module, "100101", 2);
    ASSERT_EQ(second.form().types().size(), 1u);
    EXPECT_EQ(second.form().types()[0].code, 66);
}

TEST_F(QuestionEntryTest, OpensOnTheFirstTypeOfKindOneWithFiveCandidates) {
    ASSERT_EQ(entry->form().types().size(), 3u);
    EXPECT_EQ(entry->form().types()[2].name, "简答");
    EXPECT_EQ(entry->form().typeIndex(), 0);
    EXPECT_EQ(entry->form().optionCount(), 5);
    EXPECT_EQ(entry->SavedCount(), 0);
}

struct RefusalCase {
    std::string content;
    std::string answer;
    int type;
    std::string message;
    Focus focus;
};

class EntryRefusalTest : public QuestionEntryTest,
                         public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EntryRefusalTest, WritesNothingAndSaysWhatIsMissing) {
    const std::string before = snapshot();
    entry->form().selectType(GetParam().type);
    entry->form().setAnswer(GetParam().answer);
    const SaveResult result = entry->save(text(GetParam().content), text(""));
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message, GetParam().message);
    EXPECT_EQ(result.focus, GetParam().focus);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(entry->form().answer(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, EntryRefusalTest,
    ::testing::Values(RefusalCase{"", "A", 0, "请填写试题内容！", Focus::Content},
                      RefusalCase{" \t ", "A", 0, "请填写试题内容！", Focus::Content},
                      RefusalCase{"题目", "  ", 0, "请填写试题答案！", Focus::Answer},
                      RefusalCase{"题目", "A", -1, "请选择题型！", Focus::Type}));

TEST_F(QuestionEntryTest, SavesRowsAndCountersInAgreement) {
    entry->form().changeType(1);
    entry->form().setOptionCount(4);
    entry->form().setAnswer(" acd ");
    attach("ABCDEF0002");
    attach("KLMNOP0001");
    const SaveResult result = entry->save(text("哪些是对的？"), text("解析"));
    ASSERT_TRUE(result.saved) << result.message;
    const std::string id = newestId();
    EXPECT_EQ(id, "US100101664"
                  "00001");
    EXPECT_EQ(stored(id, "A2"), "ACD");
    EXPECT_EQ(stored(id, "A2_1"), "4");
    EXPECT_EQ(stored(id, "A13"), "66");
    EXPECT_EQ(stored(id, "F1"), "2");
    EXPECT_EQ(stored(id, "K3") + "," + stored(id, "K4") + "," + stored(id, "K5"),
              "ABCDEF0002,KLMNOP0001,<null>");
    auto exer = db().prepare("select A15, jx from tab_exer where A1 = ?");
    exer.bind(1, id);
    ASSERT_TRUE(exer.step());
    EXPECT_EQ(richtext::plainText(richtext::readRtf(exer.text(0)).document), "哪些是对的？");
    EXPECT_EQ(richtext::plainText(richtext::readRtf(exer.text(1)).document), "解析");
    EXPECT_EQ(intAt("select C3 from tab_kmmc where C1 = '1'"), 3);
    EXPECT_EQ(intAt("select C3 from tab_kmmc where C1 = '2'"), 0);
    EXPECT_EQ(intAt("select q from tab_fgmc where id = 'KL'"), 1);
    EXPECT_TRUE(counterProblems().empty()) << ::testing::PrintToString(counterProblems());
    EXPECT_EQ(entry->SavedCount(), 1);
    EXPECT_EQ(entry->form().answer(), "");
    EXPECT_TRUE(entry->form().points().empty());
    EXPECT_EQ(entry->form().typeIndex(), 0);
    EXPECT_EQ(entry->form().optionCount(), 4);
}

TEST_F(QuestionEntryTest, TwoPointsOfOneSectionRaiseItOnce) {
    attach("ABCDEF0001");
    attach("ABCDEF0002");
    entry->form().setAnswer("A");
    ASSERT_TRUE(entry->save(text("题"), text("")).saved);
    EXPECT_EQ(intAt("select q from tab_fgmc where id = 'ABCDEF'"), 3);
    EXPECT_EQ(intAt("select q from tab_fgmc where id = 'AB'"), 3);
    EXPECT_EQ(intAt("select q from tab_rule where ftid = 'ABCDEF0001'"), 3);
    EXPECT_TRUE(counterProblems().empty()) << ::testing::PrintToString(counterProblems());
}

TEST_F(QuestionEntryTest, AQuestionWithoutPointsTouchesNoCatalogueCounter) {
    const std::string rules = textAt("select group_concat(q) from tab_rule");
    const std::string entries = textAt("select group_concat(q) from tab_fgmc");
    entry->form().setAnswer("B");
    ASSERT_TRUE(entry->save(text("题"), text(" \n ")).saved);
    EXPECT_EQ(textAt("select group_concat(q) from tab_rule"), rules);
    EXPECT_EQ(textAt("select group_concat(q) from tab_fgmc"), entries);
    EXPECT_EQ(stored(newestId(), "K3"), "<null>");
    EXPECT_EQ(textAt("select ifnull(jx, 'none') from tab_exer where A1 like 'US%'"), "none");
}

TEST_F(QuestionEntryTest, SubjectiveTypeFixesCountAndAnswer) {
    entry->form().setAnswer("AB");
    entry->form().changeType(2);
    EXPECT_EQ(entry->form().answer(), "1");
    EXPECT_EQ(entry->form().optionCount(), 1);
    EXPECT_FALSE(entry->form().answerEnabled());
    EXPECT_FALSE(entry->form().optionCountEnabled());
    ASSERT_TRUE(entry->save(text("论述题"), text("要点")).saved);
    const std::string id = newestId();
    EXPECT_EQ(id, "US100101711"
                  "00001");
    EXPECT_EQ(stored(id, "A2"), "1");
    EXPECT_EQ(stored(id, "A2_1"), "1");
    // An objective type afterwards empties the answer and frees both boxes.
    entry->form().changeType(2);
    entry->form().changeType(0);
    EXPECT_EQ(entry->form().answer(), "");
    EXPECT_TRUE(entry->form().answerEnabled());
    EXPECT_TRUE(entry->form().optionCountEnabled());
}

TEST_F(QuestionEntryTest, FailingInsertLeavesBankAndFormAsTheyWere) {
    db().exec("create trigger refuse before insert on tab_exer "
              "begin select raise(abort, 'disk full'); end");
    const std::string before = snapshot();
    entry->form().setAnswer("C");
    attach("ABCDEF0001");
    const SaveResult result = entry->save(text("题"), text(""));
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message, "保存试题出现错误！");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(entry->form().answer(), "C");
    EXPECT_EQ(entry->form().points().size(), 1u);
    EXPECT_EQ(entry->SavedCount(), 0);
}

TEST_F(QuestionEntryTest, QuotesAreStoredVerbatim) {
    db().exec("insert into tab_rule (ftid, id, sn) values ('ABCDEF0'';x', 'ABCDEF', 'q')");
    // A type whose answer is free text (填空), so that the key may hold quotes.
    db().exec("insert into tab_tx1 (A1, B1, B2, B3) values (21, '填空', 1, 4)");
    entry = std::make_unique<QuestionEntry>(*module, "100101", 1);
    const auto& types = entry->form().types();
    const auto free =
        std::find_if(types.begin(), types.end(), [](auto& t) { return t.code == 21; });
    ASSERT_NE(free, types.end());
    entry->form().changeType(static_cast<int>(free - types.begin()));
    entry->form().setAnswer("O'NEIL\"");
    attach("ABCDEF0';x");
    ASSERT_TRUE(entry->save(text("it's"), text("")).saved);
    EXPECT_EQ(stored(newestId(), "A2"), "O'NEIL\"");
    EXPECT_EQ(stored(newestId(), "K3"), "ABCDEF0';x");
    EXPECT_EQ(intAt("select q from tab_rule where ftid = 'ABCDEF0'';x'"), 1);
}

struct KeyCase {
    int type; // index in the type list: 单选, 多选, 简答
    int options;
    std::string typed;
    std::string stored; // empty: refused
};

class AnswerKeyTest : public QuestionEntryTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AnswerKeyTest, AKeyThatCanNeverBeRightIsRefused) {
    const KeyCase& c = GetParam();
    entry->form().changeType(c.type);
    entry->form().setOptionCount(c.options);
    entry->form().setAnswer(c.typed);
    const SaveResult result = entry->save(text("题"), text(""));
    EXPECT_EQ(result.saved, !c.stored.empty()) << result.message;
    if (c.stored.empty()) {
        EXPECT_EQ(result.focus, Focus::Answer);
        EXPECT_NE(result.message.find("的答案应是"), std::string::npos) << result.message;
        EXPECT_EQ(entry->SavedCount(), 0);
    } else {
        EXPECT_EQ(stored(newestId(), "A2"), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AnswerKeyTest,
    ::testing::Values(KeyCase{0, 4, "D", "D"}, KeyCase{0, 4, "E", ""}, KeyCase{0, 4, "AB", ""},
                      KeyCase{0, 1, "B", ""}, KeyCase{0, 6, "F", "F"}, KeyCase{1, 4, "CA", "AC"},
                      KeyCase{1, 4, "A", ""}, KeyCase{1, 4, "ABA", ""}, KeyCase{1, 3, "AD", ""},
                      KeyCase{1, 6, "FEDCBA", "ABCDEF"}, KeyCase{2, 4, "", "1"}));

TEST(QuestionFormTest, AtMostSixOptionsAsTheQuestionViewShows) {
    authoring::QuestionForm form(authoring::QuestionForm::OnObjective::ClearAnswer);
    form.setOptionCount(7);
    EXPECT_EQ(form.optionCount(), 6);
}

TEST_F(QuestionEntryTest, LeavingASubjectiveTypeGivesTheCountBack) {
    auto& form = entry->form();
    form.changeType(0);
    form.setOptionCount(4);
    form.changeType(2);
    EXPECT_EQ(form.optionCount(), 1);
    EXPECT_FALSE(form.optionCountEnabled());
    form.changeType(1);
    EXPECT_EQ(form.optionCount(), 4);
    EXPECT_TRUE(form.optionCountEnabled());
    EXPECT_TRUE(form.answerEnabled());
}

TEST_F(QuestionEntryTest, NumbersFollowOnAcrossSaves) {
    for (int i = 0; i < 3; ++i) {
        entry->form().setAnswer("A");
        ASSERT_TRUE(entry->save(text("题"), text("")).saved);
    }
    EXPECT_EQ(newestId(), "US100101615"
                          "00003");
    EXPECT_EQ(entry->SavedCount(), 3);
    EXPECT_EQ(intAt("select C3 from tab_kmmc where C1 = '100101'"), 5);
}

} // namespace
} // namespace tessaro::testing
