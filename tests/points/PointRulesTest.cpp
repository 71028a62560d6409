#include "points/PointRules.h"

#include <gtest/gtest.h>

namespace tessaro::points {
namespace {

struct ThresholdCase {
    const char* questions;
    std::optional<std::int64_t> articles;
    int expected;
};

class KeyThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(KeyThresholdTest, QuotientTruncatedAndAtLeastOne) {
    const ThresholdCase& c = GetParam();
    EXPECT_EQ(keyThreshold(c.questions, c.articles), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyThresholdTest,
                         ::testing::Values(ThresholdCase{"7", 3, 2}, ThresholdCase{"2", 3, 1},
                                           ThresholdCase{"        7", 3, 2},
                                           ThresholdCase{"30", 3, 10}, ThresholdCase{"0", 3, 1},
                                           ThresholdCase{"12", 0, 1}, ThresholdCase{"abc", 3, 1},
                                           ThresholdCase{"7x", 3, 1}, ThresholdCase{"", 3, 1},
                                           ThresholdCase{"7", std::nullopt, 1}));

TEST(CounterText, RightAlignedInNineCharacters) {
    EXPECT_EQ(counterText("7"), "        7");
    EXPECT_EQ(counterText("12345"), "    12345");
    EXPECT_EQ(counterText("123456789"), "123456789");
    EXPECT_EQ(counterText("1234567890"), "1234567890");
}

struct EntryCase {
    const char* id;
    bool openable;
};

class OpenableEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(OpenableEntryTest, HeadingsOfOneOrTwoCharactersAreRefused) {
    EXPECT_EQ(isOpenableEntry(GetParam().id), GetParam().openable);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenableEntryTest,
                         ::testing::Values(EntryCase{"0", false}, EntryCase{"01", false},
                                           EntryCase{" 01  ", false}, EntryCase{"法规", false},
                                           EntryCase{"010", true}, EntryCase{"0101", true},
                                           EntryCase{"010101", true}));

TEST(FindRow, FirstMatchFromTheTopCaseSensitive) {
    const std::vector<std::string> names = {"Alpha 法规", "beta", "Beta 法规", "gamma beta"};
    EXPECT_EQ(findRow(names, "法规"), 0);
    EXPECT_EQ(findRow(names, "  Beta "), 2);
    EXPECT_EQ(findRow(names, "beta"), 1);
    EXPECT_EQ(findRow(names, "BETA"), std::nullopt);
    EXPECT_EQ(findRow(names, ""), std::nullopt);
    EXPECT_EQ(findRow(names, "   "), std::nullopt);
    // The same search finds the same row again; it does not move on to the next match.
    EXPECT_EQ(findRow(names, "beta"), 1);
}

TEST(ArticleTexts, LabelAndNote) {
    store::ArticleRow article{"ABCDEF001", "ABCDEF", "第一条  ", 3, 2, 5, 1};
    EXPECT_EQ(articleLabel(article), "第一条(3)");
    EXPECT_EQ(noteFor(article), "相关题数：3题  已做题数：2题  已做道次：5次  做错道次：1次");
    article.q = 0;
    EXPECT_EQ(articleLabel(article), "第一条");
    EXPECT_EQ(noteFor(article), kNoQuestionsNote);
    article.q = -1;
    EXPECT_EQ(noteFor(article), "虽然针对该内容的习题没有，您仍要仔细阅读！");
}

} // namespace
} // namespace tessaro::points
