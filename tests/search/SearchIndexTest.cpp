// What the search finds: runs of Chinese text anywhere in a question, explanation, note, stem or
// knowledge point; one or two characters by a scan; every input taken as plain characters.
#include "store/SearchIndex.h"

#include "SearchTestBank.h"
#include "practice/QuestionLists.h"
#include "question/QuestionRow.h"
#include "store/QuestionStore.h"
#include "store/Schema.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

using store::SearchIndex;

std::vector<std::string> questionIds(const store::SearchResults& results) {
    std::vector<std::string> ids;
    for (const auto& hit : results.questions)
        ids.push_back(hit.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::string> articleIds(const store::SearchResults& results) {
    std::vector<std::string> ids;
    for (const auto& hit : results.articles)
        ids.push_back(hit.ftid);
    return ids;
}

class SearchIndexTest : public SearchBank {};

TEST_F(SearchIndexTest, BankWithoutIndexIsSoundAndFindsNothing) {
    SearchIndex index(db());
    EXPECT_FALSE(index.exists());
    EXPECT_EQ(store::schema::inspectBank(db(), store::schema::Integrity::Full).problem,
              store::schema::BankProblem::None);
    EXPECT_TRUE(index.search("变更登记").questions.empty());
    EXPECT_TRUE(index.differences().empty());
    index.build();
    EXPECT_TRUE(index.exists());
    EXPECT_TRUE(index.differences().empty());
    EXPECT_EQ(store::schema::inspectBank(db(), store::schema::Integrity::Full).problem,
              store::schema::BankProblem::None);
}

TEST_F(SearchIndexTest, ResultsCarryChapterEntryAndMarkedSnippet) {
    SearchIndex index(db());
    index.build();
    const auto results = index.search("变更登记");
    ASSERT_EQ(results.questions.size(), 1u);
    const auto& question = results.questions.front();
    EXPECT_EQ(question.id, "Q1");
    EXPECT_EQ(question.chapterCode, "100101");
    EXPECT_EQ(question.chapterName, "Chapter");
    ASSERT_FALSE(question.snippet.marks.empty());
    const auto [begin, end] = question.snippet.marks.front();
    EXPECT_EQ(question.snippet.text.substr(begin, end - begin), "变更登记");
    ASSERT_EQ(results.articles.size(), 1u);
    EXPECT_EQ(results.articles.front().entryId, "ABCDEF");
    EXPECT_EQ(results.articles.front().entryName, "Section A1");
    EXPECT_EQ(results.articles.front().label, "1");
    EXPECT_FALSE(results.truncated);
}

TEST_F(SearchIndexTest, LimitIsReported) {
    SearchIndex index(db());
    index.build();
    const auto results = index.search("小题", 1);
    EXPECT_TRUE(results.truncated);
    EXPECT_EQ(results.questions.size(), 1u);
}

struct SearchCase {
    const char* name;
    std::string words;
    std::vector<std::string> questions; ///< ids in order
    std::vector<std::string> articles;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.name;
}

class SearchCases : public SearchBank, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCases, FindsExactlyTheTextsHoldingTheWords) {
    SearchIndex index(db());
    index.build();
    const auto results = index.search(GetParam().words);
    EXPECT_EQ(questionIds(results), GetParam().questions);
    EXPECT_EQ(articleIds(results), GetParam().articles);
    EXPECT_TRUE(index.differences().empty());
    EXPECT_EQ(intAt("select count(*) from tab_answ"), 5);
}

const std::string kG1 = "G000000000000001-1", kG2 = "G000000000000001-2";

INSTANTIATE_TEST_SUITE_P(
    Words, SearchCases,
    ::testing::Values(
        SearchCase{"ChineseRun", "变更登记", {"Q1"}, {"ABCDEF0001"}},
        SearchCase{"MiddleOfText", "名称变更", {"Q1"}, {}},
        SearchCase{"TwoCharactersByScan", "登记", {"Q1"}, {"ABCDEF0001"}},
        SearchCase{"OneCharacterByScan", "股", {kG1, kG2, "Q2"}, {"KLMNOP0001"}},
        SearchCase{"NoteAndStem", "股东会决议", {kG1, kG2, "Q2"}, {}},
        SearchCase{"ExplanationLetterCase", "deadline", {"Q1"}, {}},
        SearchCase{"ShortLetterCase", "ab", {"Q2"}, {}},
        SearchCase{"BlanksAround", "  变更登记\t", {"Q1"}, {"ABCDEF0001"}},
        SearchCase{"NothingThere", "合伙企业", {}, {}}, SearchCase{"Empty", "", {}, {}},
        SearchCase{"QuotedWord", "\"引号\"", {"Q3"}, {}}, SearchCase{"LoneQuote", "\"", {"Q3"}, {}},
        SearchCase{"QuoteInside", "于\"引", {"Q3"}, {}}, SearchCase{"Star", "*", {"Q3"}, {}},
        SearchCase{"StarAfterWord", "星号 *", {"Q3"}, {}},
        SearchCase{"Parentheses", "(括号)", {"Q3"}, {}},
        SearchCase{"NearAsWord", "NEAR", {"Q3"}, {}},
        SearchCase{"NearQuery", "NEAR(变更 登记)", {}, {}},
        SearchCase{"OrQuery", "变更 OR 登记", {}, {}},
        SearchCase{"ColumnFilter", "body:变更", {}, {}}, SearchCase{"Caret", "^企业", {}, {}},
        SearchCase{"Percent", "%", {"Q2"}, {}}, SearchCase{"Underscore", "_", {}, {}},
        SearchCase{"SqlText", "'; drop table tab_answ; --", {}, {}},
        SearchCase{"Backslash", "\\", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchPhrase, QuotesDoubledInsideOnePhrase) {
    EXPECT_EQ(SearchIndex::phrase("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(SearchIndex::phrase("NEAR(x y)"), "\"NEAR(x y)\"");
    EXPECT_EQ(SearchIndex::characters("变更a"), 3u);
}

class IdListTest : public SearchBank {};

TEST_F(IdListTest, RunOpensOnTheChosenQuestionAndKeepsTheRest) {
    const auto query = practice::questionListForIds({"Q1", "Q2", "missing", "Q3"}, 1);
    std::vector<std::string> ids;
    store::QuestionStore(*module).readList(query, [&](const store::Statement& row) {
        ids.push_back(question::readQuestionRow(row).A1);
    });
    EXPECT_EQ(ids, (std::vector<std::string>{"Q2", "Q3", "Q1"}));
}

} // namespace
} // namespace tessaro::testing
