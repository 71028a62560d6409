// Bookmarks on their own: marking and unmarking, the runs and counts they give, and what the
// check finds.
#include "store/BookmarkStore.h"

#include "BankFixture.h"
#include "store/QuestionStore.h"

#include <algorithm>

namespace tessaro::testing {
namespace {

class Bookmarks : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        addSampleTree();
        addQuestion("Q1", "A", "100101", 61);
        addQuestion("Q2", "B", "100101", 66);
        addQuestion("Q3", "A", "200101", 61);
        addQuestion("Q4", "C", "100101", 61);
    }

    std::vector<std::string> run(const std::string& chapter) {
        std::vector<std::string> ids;
        store::QuestionStore(*module).readList(
            store::BookmarkStore::list(chapter),
            [&](const store::Statement& row) { ids.push_back(row.text(0)); });
        return ids;
    }
};

TEST_F(Bookmarks, MarkingTwiceKeepsOneMarkAndUnmarkingRemovesIt) {
    store::BookmarkStore marks(*module);
    EXPECT_FALSE(marks.isMarked("Q1"));
    marks.setMarked("Q1", true);
    marks.setMarked("Q1", true);
    EXPECT_TRUE(marks.isMarked("Q1"));
    EXPECT_TRUE(marks.isMarked("q1")) << "ids compare without regard to case";
    EXPECT_EQ(intAt("select count(*) from tab_mark"), 1);
    EXPECT_EQ(textAt("select day from tab_mark"), "2026-05-20");
    marks.setMarked("Q1", false);
    marks.setMarked("Q1", false);
    EXPECT_FALSE(marks.isMarked("Q1"));
    EXPECT_EQ(intAt("select count(*) from tab_mark"), 0);

    EXPECT_TRUE(marks.toggle("Q3"));
    EXPECT_FALSE(marks.toggle("Q3"));
    EXPECT_TRUE(marks.toggle("Q3"));
    EXPECT_EQ(marks.ids(), (std::vector<std::string>{"Q3"}));
}

TEST_F(Bookmarks, MarkingLeavesTheAnswerHistoryAlone) {
    const std::string before =
        textAt("select group_concat(A1||coalesce(E2,'-')||E3||E4||F1, ';') from tab_answ");
    store::BookmarkStore(*module).setMarked("Q2", true);
    EXPECT_EQ(textAt("select group_concat(A1||coalesce(E2,'-')||E3||E4||F1, ';') from tab_answ"),
              before);
    EXPECT_EQ(intAt("select count(*) from tab_rz"), 0) << "a mark is not an answer of the day";
}

TEST_F(Bookmarks, RunsAndCountsFollowTheChapterTree) {
    store::BookmarkStore marks(*module);
    for (const char* id : {"Q1", "Q2", "Q3"})
        marks.setMarked(id, true);
    // A mark of a question that has gone counts nowhere and runs nowhere.
    db().exec("insert into tab_mark (qid, day) values ('GONE', '2026-05-01')");

    struct Case {
        std::string chapter;
        long long count;
        std::vector<std::string> run;
    };
    const Case cases[] = {
        {"1", 2, {"Q1", "Q2"}},      // a subject
        {"10", 2, {"Q1", "Q2"}},     // a part
        {"100101", 2, {"Q1", "Q2"}}, // a chapter: single choice before multiple choice
        {"2", 1, {"Q3"}},
        {"200101", 1, {"Q3"}},
        {"3", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marks.countBelow(c.chapter), c.count) << c.chapter;
        EXPECT_EQ(run(c.chapter), c.run) << c.chapter;
    }
    EXPECT_EQ(run(""), (std::vector<std::string>{"Q1", "Q3", "Q2"})) << "every mark, by type";
    EXPECT_EQ(marks.ids(), (std::vector<std::string>{"Q1", "Q2", "Q3"}));
    EXPECT_EQ(store::BookmarkStore::dangling(db()), (std::vector<std::string>{"GONE"}));
    std::vector<std::string> chapters = marks.chapters();
    std::sort(chapters.begin(), chapters.end());
    EXPECT_EQ(chapters, (std::vector<std::string>{"100101", "100101", "200101"}));
}

TEST_F(Bookmarks, TheChapterIsAValueNeverSql) {
    store::BookmarkStore(*module).setMarked("Q1", true);
    EXPECT_TRUE(run("1' or '1'='1").empty());
    EXPECT_EQ(store::BookmarkStore(*module).countBelow("1' or '1'='1"), 0);
}

} // namespace
} // namespace tessaro::testing
