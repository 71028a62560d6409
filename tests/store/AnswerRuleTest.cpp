#include "store/AnswerRule.h"

#include "TempBank.h"
#include "store/FailureReport.h"

#include <gtest/gtest.h>

namespace tessaro::store {
namespace {

struct RuleCase {
    const char* answer;
    const char* key;
    bool right;
};

class AnswerRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(AnswerRuleTest, OneMeaningInCodeAndInSql) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(isRightAnswer(c.answer, c.key), c.right) << c.answer << " against " << c.key;
    // The score is marked in SQL through the same rule.
    testing::TempBank bank("rule");
    Statement st = bank.db().prepare("select is_right(?, ?)");
    st.bind(1, std::string(c.answer)).bind(2, std::string(c.key));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0) != 0, c.right) << c.answer << " against " << c.key << " in SQL";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerRuleTest,
    ::testing::Values(RuleCase{"A", "A", true}, RuleCase{"B", "A", false}, RuleCase{"a", "A", true},
                      RuleCase{"abc", "ABC", true}, RuleCase{"ACD", "ACD", true},
                      RuleCase{"AC", "ACD", false}, RuleCase{"CA", "AC", false},
                      RuleCase{" A ", "A", true}, RuleCase{"", "", false},
                      RuleCase{"  ", " ", false}, RuleCase{"", "A", false},
                      RuleCase{"zero", "zero", false}, RuleCase{"1", "1", true},
                      RuleCase{"0", "1", false}, RuleCase{"对", "对", true},
                      RuleCase{"錯", "错", false}));

TEST(LearnerMessage, ChineseWhateverTheCause) {
    const std::pair<const char*, const char*> cases[] = {
        {"database disk image is malformed", "题库文件已损坏，请用备份恢复题库。"},
        {"database or disk is full", "磁盘空间不足，操作没有完成；请腾出空间后再试。"},
        {"attempt to write a readonly database",
         "题库文件不能写入，操作没有完成；请检查文件的权限。"},
        {"database is locked", "题库正被其他程序使用，操作没有完成；请稍后再试。"},
        {"no such table: tab_rz", "读写题库时出现错误，操作没有完成。详细信息已记入日志文件。"},
    };
    for (const auto& [detail, text] : cases)
        EXPECT_EQ(learnerMessage(detail), text) << detail;
}

} // namespace
} // namespace tessaro::store
