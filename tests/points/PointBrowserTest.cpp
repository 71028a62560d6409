#include "points/PointBrowser.h"

#include "PointTestBank.h"
#include "points/PointRules.h"

namespace tessaro::testing {
namespace {

using points::OpenResult;
using points::PointBrowser;

class PointBrowserTest : public PointBank {
protected:
    void SetUp() override {
        PointBank::SetUp();
        browser = std::make_unique<PointBrowser>(*module);
        browser->LoadCatalogue();
    }

    OpenResult open(const std::string& name, int nth = 0) {
        const auto& names = browser->names();
        for (int row = 0; row < static_cast<int>(names.size()); ++row)
            if (names[row] == name && nth-- == 0)
                browser->setCurrent(row);
        return browser->openEntry();
    }

    std::unique_ptr<PointBrowser> browser;
};

TEST_F(PointBrowserTest, CatalogueInDisplayOrderWithCounters) {
    const auto& entries = browser->entries();
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].id, "01");
    EXPECT_EQ(entries[2].n, "第一章 总则");
    EXPECT_EQ(entries[2].counters[0], "7");
    EXPECT_EQ(entries[6].counters[0], "abc");
    EXPECT_EQ(browser->current(), 0);
}

TEST_F(PointBrowserTest, SearchAlwaysStartsFromTheTop) {
    EXPECT_EQ(browser->FindRow("总则"), 2);
    EXPECT_EQ(browser->current(), 2);
    EXPECT_EQ(browser->FindRow("总则"), 2);
    browser->setCurrent(5);
    EXPECT_EQ(browser->FindRow("总则"), 2);
    EXPECT_EQ(browser->FindRow("没有"), std::nullopt);
    EXPECT_EQ(browser->current(), 2);
}

TEST_F(PointBrowserTest, HeadingsOfOneOrTwoCharactersCannotBeOpened) {
    EXPECT_EQ(open("法规一"), OpenResult::NeedSection);
    EXPECT_FALSE(browser->inArticleView());
    // Four characters are a source, which opens (it owns no article here).
    EXPECT_EQ(open("通则篇"), OpenResult::NoArticles);
}

TEST_F(PointBrowserTest, OpeningASectionListsItsArticlesWithCounts) {
    ASSERT_EQ(open("第一章 总则"), OpenResult::Opened);
    EXPECT_EQ(browser->articleViewTitle(), "第一章 总则");
    EXPECT_EQ(browser->KeyThreshold(), 2);
    EXPECT_EQ(browser->articleLabels(),
              (std::vector<std::string>{"第一条(5)", "第二条(修订)(2)", "第三条"}));
    EXPECT_EQ(browser->selectedArticle(), 0);
    EXPECT_EQ(browser->note(), "相关题数：5题  已做题数：0题  已做道次：0次  做错道次：0次");
    EXPECT_TRUE(browser->practiceEnabled());
    const store::Blob text = browser->articleText();
    EXPECT_EQ(std::string(text.begin(), text.end()), "{\\rtf1 article}");
}

TEST_F(PointBrowserTest, AnArticleWithoutQuestionsIsOnlyToBeRead) {
    ASSERT_EQ(open("第一章 总则"), OpenResult::Opened);
    browser->selectArticle(2);
    EXPECT_EQ(browser->note(), points::kNoQuestionsNote);
    EXPECT_FALSE(browser->practiceEnabled());
    EXPECT_FALSE(browser->practiceOfSelected());
}

TEST_F(PointBrowserTest, ThresholdFallsBackToOne) {
    ASSERT_EQ(open("第一章 总则", 1), OpenResult::Opened);
    EXPECT_EQ(browser->articleViewTitle(), "第一章 总则");
    EXPECT_EQ(browser->KeyThreshold(), 1); // q "abc" is not a number
    ASSERT_EQ(open("第二章 组织"), OpenResult::Opened);
    EXPECT_EQ(browser->KeyThreshold(), 1); // 2 / 3 truncates to 0
}

TEST_F(PointBrowserTest, KeyFilterNarrowsAndWidens) {
    ASSERT_EQ(open("第一章 总则"), OpenResult::Opened);
    EXPECT_STREQ(browser->keyFilterCaption(), "重点(&M)");
    ASSERT_TRUE(browser->ApplyKeyFilter());
    EXPECT_TRUE(browser->keyArticlesOnly());
    EXPECT_STREQ(browser->keyFilterCaption(), "全部(&A)");
    EXPECT_EQ(browser->articleLabels(), (std::vector<std::string>{"第一条(5)", "第二条(修订)(2)"}));
    browser->selectArticle(1);
    EXPECT_EQ(browser->practiceOfSelected()->query.params.at(0), "010101002");
    ASSERT_TRUE(browser->ApplyKeyFilter());
    EXPECT_FALSE(browser->keyArticlesOnly());
    EXPECT_STREQ(browser->keyFilterCaption(), "重点(&M)");
    EXPECT_EQ(browser->articles().size(), 3u);
    EXPECT_EQ(browser->selectedArticle(), 0);
}

TEST_F(PointBrowserTest, ThresholdOneMakesEveryArticleWithQuestionsAKeyArticle) {
    ASSERT_EQ(open("第二章 组织"), OpenResult::Opened);
    ASSERT_TRUE(browser->ApplyKeyFilter());
    EXPECT_EQ(browser->articleLabels(), (std::vector<std::string>{"第四条(1)", "第五条(1)"}));
}

TEST_F(PointBrowserTest, NoKeyArticleKeepsTheFullListAndTheCaption) {
    ASSERT_EQ(open("第三章 附则"), OpenResult::Opened);
    browser->selectArticle(1);
    EXPECT_FALSE(browser->ApplyKeyFilter());
    EXPECT_FALSE(browser->keyArticlesOnly());
    EXPECT_STREQ(browser->keyFilterCaption(), "重点(&M)");
    EXPECT_EQ(browser->articles().size(), 2u);
    EXPECT_EQ(browser->selectedArticle(), 0);
}

TEST_F(PointBrowserTest, AnEntryWithoutArticlesShowsAnEmptyList) {
    EXPECT_EQ(open("第二章 空"), OpenResult::NoArticles);
    EXPECT_TRUE(browser->inArticleView());
    EXPECT_TRUE(browser->articles().empty());
    EXPECT_FALSE(browser->practiceEnabled());
    EXPECT_FALSE(browser->ApplyKeyFilter());
    EXPECT_FALSE(browser->practiceOfSelected());
}

TEST_F(PointBrowserTest, KeyFilterNeedsTheArticleView) {
    EXPECT_FALSE(browser->ApplyKeyFilter());
}

struct PracticedArticle {
    const char* entry;
    int nth;
    int article;
    const char* ftid;
    const char* hint;
};

class PracticeOfSelectedTest : public PointBrowserTest,
                               public ::testing::WithParamInterface<PracticedArticle> {};

// The article is practised by its own code: a name with "(" or shared with an article of
// another entry does not lead to another article's list.
TEST_P(PracticeOfSelectedTest, TheSelectedArticlesOwnCode) {
    const PracticedArticle& c = GetParam();
    ASSERT_EQ(open(c.entry, c.nth), OpenResult::Opened);
    browser->selectArticle(c.article);
    const auto practice = browser->practiceOfSelected();
    ASSERT_TRUE(practice);
    EXPECT_EQ(practice->query.params, std::vector<std::string>{c.ftid});
    EXPECT_EQ(practice->hint, c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PracticeOfSelectedTest,
    ::testing::Values(PracticedArticle{"第一章 总则", 0, 0, "010101001", "第一条"},
                      PracticedArticle{"第一章 总则", 0, 1, "010101002", "第二条(修订)"},
                      PracticedArticle{"第一章 总则", 1, 0, "020101001", "第一条"}));

TEST_F(PointBrowserTest, ReturningReloadsCountersAndKeepsTheRow) {
    ASSERT_EQ(open("第二章 组织"), OpenResult::Opened);
    ASSERT_TRUE(browser->ApplyKeyFilter());
    db().exec("update tab_fgmc set q1 = 4 where id = '010102'");
    browser->returnToCatalogue();
    EXPECT_FALSE(browser->inArticleView());
    EXPECT_FALSE(browser->keyArticlesOnly());
    EXPECT_EQ(browser->current(), 3);
    EXPECT_EQ(browser->entries()[3].counters[1], "4");
    EXPECT_TRUE(browser->articles().empty());
}

} // namespace
} // namespace tessaro::testing
