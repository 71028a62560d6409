/*
 * Checks how RelatedPoints turns the point codes stored on a question into articles, labels and
 * headings. The fixture writes one tab_answ row per question with up to four codes in K3 to K6.
 * Each test then calls LoadPoints on an id and reads back the codes, the article list, the
 * selected index, the heading and the article text, moving the selection with select.
 */
#include "points/RelatedPoints.h"

#include "PointTestBank.h"

namespace tessaro::testing {
namespace {

using points::RelatedPoints;

class RelatedPointsTest : public PointBank {
protected:
    void addPointed(const std::string& id, const std::vector<std::optional<std::string>>& k) {
        auto st = db().prepare("insert into tab_answ (A1, A2, A10, A13, F1, K3, K4, K5, K6) "
                               "values (?, 'A', '100101', 61, 0, ?, ?, ?, ?)");
        st.bind(1, id);
        for (int i = 0; i < 4; ++i) {
            // A missing slot or a nullopt is bound as NULL, while an empty string is bound as
            // text; the tests expect both kinds of blank to be skipped.
            if (i < static_cast<int>(k.size()) && k[i])
                st.bind(2 + i, *k[i]);
            else
                st.bindNull(2 + i);
        }
        st.run();
    }

    void SetUp() override {
        PointBank::SetUp();
        // Built only after PointBank::SetUp, which provides the module the points read from.
        points = std::make_unique<RelatedPoints>(*module);
    }

    std::unique_ptr<RelatedPoints> points;
};

TEST_F(RelatedPointsTest, AnEmptyColumnDoesNotEndTheCollection) {
    addPointed("Q1", {"010101001", "", "020101001"});
    ASSERT_TRUE(points->LoadPoints("Q1"));
    EXPECT_EQ(points->pointCodes(), (std::vector<std::string>{"010101001", "020101001"}));
    EXPECT_EQ(points->articleLabels(), (std::vector<std::string>{"第一条", "第一条"}));
    EXPECT_EQ(points->selected(), 0);
    EXPECT_EQ(points->heading(), "第一章 总则");
}

// Both articles are named "第一条" and live in entries of the same name but of different
// regulations: each shows its own entry, found by its own code.
TEST_F(RelatedPointsTest, EachArticleShowsItsOwnEntry) {
    db().exec("update tab_fgmc set n = '法规二 第一章' where id = '020101'");
    // The codes sit in column order with a NULL in K4, and select follows that order: index 0 is
    // the 020101 code, 1 the 010102 code and 2 the 010101 code.
    addPointed("Q1", {"020101001", std::nullopt, "010102001", "010101001"});
    ASSERT_TRUE(points->LoadPoints("Q1"));
    EXPECT_EQ(points->heading(), "法规二 第一章");
    points->select(1);
    EXPECT_EQ(points->heading(), "第二章 组织");
    points->select(2);
    EXPECT_EQ(points->heading(), "第一章 总则");
    points->select(0);
    EXPECT_EQ(points->heading(), "法规二 第一章");
    const store::Blob text = points->text();
    EXPECT_EQ(std::string(text.begin(), text.end()), "{\\rtf1 article}");
}

TEST_F(RelatedPointsTest, QuestionsWithoutPointsShowNothing) {
    addPointed("Q1", {});
    addPointed("Q2", {"", std::nullopt});
    EXPECT_FALSE(points->LoadPoints("Q1"));
    EXPECT_FALSE(points->LoadPoints("Q2"));
    EXPECT_FALSE(points->LoadPoints("nothing"));
    EXPECT_TRUE(points->articles().empty());
}

TEST_F(RelatedPointsTest, CodesNamingNoArticleAreLeftOut) {
    addPointed("Q1", {"999999001", "010101001", "010101001"});
    ASSERT_TRUE(points->LoadPoints("Q1"));
    // Three codes, one unknown and two identical, give two point codes but only one article.
    EXPECT_EQ(points->pointCodes().size(), 2u);
    ASSERT_EQ(points->articles().size(), 1u);
    EXPECT_EQ(points->articles()[0].ftid, "010101001");
}

TEST_F(RelatedPointsTest, OnlyUnknownCodesLeaveAnEmptyListAndHeading) {
    addPointed("Q1", {"999999001"});
    // LoadPoints reports true once any code is present, even when none names an article; select(0)
    // on the empty list then leaves the selection at -1.
    EXPECT_TRUE(points->LoadPoints("Q1"));
    EXPECT_TRUE(points->articles().empty());
    EXPECT_EQ(points->heading(), "");
    points->select(0);
    EXPECT_EQ(points->selected(), -1);
    EXPECT_TRUE(points->text().empty());
}

TEST_F(RelatedPointsTest, QuotesInIdsAreValuesNotSql) {
    addArticle("010101'09", "引号'条", 1);
    addPointed("Q'1", {"010101'09"});
    ASSERT_TRUE(points->LoadPoints("Q'1"));
    EXPECT_EQ(points->articleLabels(), std::vector<std::string>{"引号'条"});
}

} // namespace
} // namespace tessaro::testing
