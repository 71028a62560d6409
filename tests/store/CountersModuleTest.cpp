#include "BankFixture.h"
#include "store/Counters.h"

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

struct Question {
    const char* id;
    const char* chapter;
    std::vector<std::string> points;
};

/// Questions and the question counters of the sample tree they must give.
struct CountersCase {
    const char* name;
    std::vector<Question> questions;
    std::map<std::string, std::int64_t> chapters, points, entries;
};

class CountersModuleTest : public BankFixture, public ::testing::WithParamInterface<CountersCase> {
protected:
    std::string snapshot() {
        std::string all;
        for (const char* sql : {"select C1, C3 from tab_kmmc order by C1",
                                "select ftid, q from tab_rule order by ftid",
                                "select id, q from tab_fgmc order by id"})
            for (auto st = db().prepare(sql); st.step();)
                all += st.text(0) + "=" + st.text(1) + " ";
        return all;
    }
    void expectCase() {
        for (const auto& [code, count] : GetParam().chapters)
            EXPECT_EQ(intAt("select C3 from tab_kmmc where C1 = '" + code + "'"), count) << code;
        for (const auto& [ftid, count] : GetParam().points)
            EXPECT_EQ(intAt("select q from tab_rule where ftid = '" + ftid + "'"), count) << ftid;
        for (const auto& [id, count] : GetParam().entries)
            EXPECT_EQ(intAt("select q from tab_fgmc where id = '" + id + "'"), count) << id;
    }
};

TEST_P(CountersModuleTest, AddingOneByOneAllAtOnceAndRecountingAgree) {
    addSampleTree();
    store::Counters counters(db());
    std::vector<store::Counters::NewKeys> keys;
    for (const auto& q : GetParam().questions) {
        addQuestion(q.id, "A", q.chapter, 61, q.points);
        counters.addQuestion(q.chapter, q.points);
        keys.push_back({q.chapter, q.points});
    }
    expectCase();
    const std::string oneByOne = snapshot();

    db().exec("update tab_kmmc set C3 = 0; update tab_rule set q = 0; update tab_fgmc set q = 0");
    counters.addQuestions(keys);
    EXPECT_EQ(snapshot(), oneByOne);

    db().exec(
        "update tab_kmmc set C3 = 77; update tab_rule set q = 77; update tab_fgmc set q = 77");
    std::vector<std::string> codes, points, entries;
    for (auto st = db().prepare("select C1 from tab_kmmc"); st.step();)
        codes.push_back(st.text(0));
    for (auto st = db().prepare("select ftid from tab_rule"); st.step();)
        points.push_back(st.text(0));
    for (auto st = db().prepare("select id from tab_fgmc"); st.step();)
        entries.push_back(st.text(0));
    counters.recountChapters(codes);
    counters.recountPoints(points, entries);
    EXPECT_EQ(snapshot(), oneByOne);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountersModuleTest,
    ::testing::Values(
        CountersCase{"OneQuestion",
                     {{"Q1", "100101", {"ABCDEF0001"}}},
                     {{"1", 1}, {"10", 1}, {"1001", 1}, {"100101", 1}, {"2", 0}},
                     {{"ABCDEF0001", 1}, {"ABCDEF0002", 0}},
                     {{"AB", 1}, {"ABCDEF", 1}, {"ABCDEG", 0}, {"KL", 0}}},
        CountersCase{"TwoPointsOfOneSectionCountTheEntryOnce",
                     {{"Q1", "100101", {"ABCDEF0001", "ABCDEF0002"}},
                      {"Q2", "200101", {"ABCDEG0001", "KLMNOP0001"}}},
                     {{"1", 1}, {"100101", 1}, {"2", 1}, {"200101", 1}},
                     {{"ABCDEF0001", 1}, {"ABCDEF0002", 1}, {"KLMNOP0001", 1}},
                     {{"AB", 2}, {"ABCDEF", 1}, {"ABCDEG", 1}, {"KL", 1}, {"KLMNOP", 1}}},
        CountersCase{"APointNamedTwiceCountsEachNaming",
                     {{"Q1", "100101", {"ABCDEF0001", "ABCDEF0001"}}, {"Q2", "100101", {}}},
                     {{"1", 2}, {"100101", 2}},
                     {{"ABCDEF0001", 2}},
                     {{"AB", 1}, {"ABCDEF", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BankFixture, ChapterAndParentsAndEntriesOfPoints) {
    EXPECT_EQ(store::Counters::chapterAndParents("100101"),
              (std::vector<std::string>{"100101", "10010", "1001", "100", "10", "1"}));
    EXPECT_EQ(store::Counters::entriesOfPoints({"ABCDEF0001", "ABCDEG0001", "X"}),
              (std::vector<std::string>{"AB", "ABCD", "ABCDEF", "ABCDEG"}));
}

} // namespace
} // namespace tessaro::testing
