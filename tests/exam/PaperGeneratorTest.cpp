#include "exam/PaperGenerator.h"

#include "ExamFixture.h"
#include "store/QuestionStore.h"

#include <set>

namespace tessaro::exam {
namespace {

class PaperGeneratorTest : public ExamFixture {
protected:
    std::set<std::string> paperIds(const std::string& table) {
        std::set<std::string> ids;
        auto st = db().prepare("select A1 from " + table);
        while (st.step())
            ids.insert(st.text(0));
        return ids;
    }
    std::int64_t countOf(const std::string& table, const std::string& where = "1") {
        return intAt("select count(*) from " + table + " where " + where);
    }
};

TEST_F(PaperGeneratorTest, FirstPaperIsNumberOneWithTodaysTitle) {
    addFullKind1Bank();
    PaperGenerator generator(*module);
    std::vector<std::string> texts;
    generator.progress = [&](const std::string& text) { texts.push_back(text); };
    const PaperResult result = generator.CreatePaper(1);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.paper.table, "tab_exam1");
    EXPECT_EQ(result.paper.title, "2026年05月20日综合知识模拟试卷[1]");
    EXPECT_EQ(textAt("select A3 || '|' || A3_1 || '|' || D1 || '|' || ifnull(A6, 'none') || '|' "
                     "|| ifnull(D2, 'none') from tab_cj"),
              "2026年05月20日综合知识模拟试卷[1]|1|2026-05-20|none|none");
    EXPECT_EQ(texts, (std::vector<std::string>{"正在初始化数据...", "正在建立数据表...",
                                               "正在整理数据..."}));
}

TEST_F(PaperGeneratorTest, TitleTextComesFromTheBankWhenItNamesOne) {
    db().exec("insert into tab_setting (name, value) values ('PaperTitle2', '实务自评卷')");
    addPool("E", 71, 8, "400101");
    const PaperResult result = PaperGenerator(*module).CreatePaper(2);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.paper.title, "2026年05月20日实务自评卷[1]");
    EXPECT_EQ(countOf(result.paper.table), 6) << "kind 2 draws six 71s and nothing of 61 and 66";
}

struct NumberingCase {
    const char* name;
    const char* records; ///< rows for tab_cj (A1, A3_1)
    int number;
    const char* table;
};

class PaperNumberingTest : public PaperGeneratorTest,
                           public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(PaperNumberingTest, ContinuesFromTheRecordWithTheHighestNumber) {
    addFullKind1Bank();
    const NumberingCase& c = GetParam();
    if (*c.records)
        db().exec(std::string("insert into tab_cj (A1, A3_1) values ") + c.records);
    store::PaperStore store(*module);
    const store::PaperNumbering next = store.nextPaper();
    EXPECT_EQ(next.number, c.number);
    EXPECT_EQ(next.table, c.table);
}

INSTANTIATE_TEST_SUITE_P(
    Records, PaperNumberingTest,
    ::testing::Values(
        NumberingCase{"Empty", "", 1, "tab_exam1"},
        NumberingCase{"Consecutive", "('tab_exam1', 1), ('tab_exam2', 2)", 3, "tab_exam3"},
        // Older papers deleted: numbering still follows the newest.
        NumberingCase{"GapsBelow", "('tab_exam9', 9)", 10, "tab_exam10"},
        // Number and table both follow the newest record, even when they differ.
        NumberingCase{"NameAndNumberDiffer", "('tab_exam7', 2), ('tab_exam3', 5)", 6, "tab_exam4"},
        NumberingCase{"BlanksAroundName", "(' tab_exam12 ', 4)", 5, "tab_exam13"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaperGeneratorTest, NumberingAfterDeletingPapers) {
    addFullKind1Bank();
    PaperGenerator generator(*module);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(generator.CreatePaper(1).ok());
    module->DropPaperTable("tab_exam3");
    module->DropPaperTable("tab_exam1");
    const PaperResult again = generator.CreatePaper(1);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.paper.table, "tab_exam3");
    EXPECT_EQ(again.paper.number, 3);
    EXPECT_EQ(textAt("select group_concat(A1, ',') from (select A1 from tab_cj order by A3_1)"),
              "tab_exam2,tab_exam3");
}

TEST_F(PaperGeneratorTest, LeftoverTableIsReplaced) {
    addFullKind1Bank();
    db().exec(
        "create table tab_exam1 (A1 text, junk text); insert into tab_exam1 values ('x', 'y')");
    const PaperResult result = PaperGenerator(*module).CreatePaper(1);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(countOf("tab_exam1"), 80);
    EXPECT_EQ(countOf("tab_exam1", "A1 = 'x'"), 0);
}

TEST_F(PaperGeneratorTest, Kind1DrawsItsCompositionWithoutTheMostAnswered) {
    addFullKind1Bank();
    db().exec("update tab_answ set E3 = 1");
    db().exec("update tab_answ set E3 = 9 where A1 in ('S0007', 'M0030')");
    db().exec("update tab_answ set F1 = 1 where A1 in ('S0001', 'M0002')");
    db().exec("update tab_answ set E2_1 = 'C', E2 = 'C', E1 = '2026-05-01' where A1 = 'S0003'");
    const PaperResult result = PaperGenerator(*module).CreatePaper(1);
    ASSERT_TRUE(result.ok()) << result.error;
    const std::string t = result.paper.table;
    // 51 singles less one voided leave 50, of which the most-answered is never drawn: 49.
    EXPECT_EQ(countOf(t, "A13 = 61"), 49);
    EXPECT_EQ(countOf(t, "A13 = 66"), 29);
    const auto ids = paperIds(t);
    for (const char* never : {"S0007", "M0030", "S0001", "M0002"})
        EXPECT_FALSE(ids.count(never)) << never;
    EXPECT_EQ(countOf(t, "jx is null"), 0) << "the explanation comes along";
    EXPECT_EQ(textAt("select E2_1 || '|' || E2 || '|' || E1 from " + t + " where A1 = 'S0003'"),
              "C|C|2026-05-01")
        << "the bank's answers are copied; LoadPaper clears E2_1";
}

TEST_F(PaperGeneratorTest, PaperIsTheDrawOverThePoolAtTheSameClockReading) {
    addPool("S", 61, 150, "300101");
    addPool("M", 66, 90, "300102");
    addPool("T", 61, 40, "400101"); // outside the kind's pool
    db().exec("update tab_answ set E3 = (cast(substr(A1, 2) as integer) * 7) % 5");
    db().exec("update tab_answ set F1 = 1 where A1 in ('S0004', 'M0010')");
    const auto pool = store::QuestionStore(*module).examPool({"3"});
    PaperGenerator drawer(*module);
    std::vector<std::string> expected = drawer.DrawRandom(pool, 61, 50, "3");
    const auto multiples = drawer.DrawRandom(pool, 66, 30, "3");
    expected.insert(expected.end(), multiples.begin(), multiples.end());
    ASSERT_EQ(expected.size(), 80u);

    const PaperResult result = PaperGenerator(*module).CreatePaper(1);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(paperIds(result.paper.table),
              std::set<std::string>(expected.begin(), expected.end()));
}

TEST_F(PaperGeneratorTest, ShortPoolsGiveEveryPositionTheyOffer) {
    addPool("S", 61, 10, "300101");
    addPool("M", 66, 1, "300102");
    const PaperResult result = PaperGenerator(*module).CreatePaper(1);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(countOf(result.paper.table, "A13 = 61"), 9);
    EXPECT_EQ(countOf(result.paper.table, "A13 = 66"), 1) << "a pool of one gives its one question";
}

struct PickCase {
    int rows, count;
    int expected;
};

class PickPositionsTest : public PaperGeneratorTest,
                          public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickPositionsTest, DistinctPositionsBelowTheLast) {
    const PickCase& c = GetParam();
    PaperGenerator generator(*module);
    const std::vector<int> picks = generator.pickPositions(c.rows, c.count);
    EXPECT_EQ(static_cast<int>(picks.size()), c.expected);
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), picks.size());
    for (int p : picks) {
        EXPECT_GE(p, 1);
        EXPECT_LE(p, std::max(1, c.rows - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Pools, PickPositionsTest,
                         ::testing::Values(PickCase{1, 5, 1}, PickCase{2, 1, 1}, PickCase{2, 3, 1},
                                           PickCase{10, 9, 9}, PickCase{10, 20, 9},
                                           PickCase{100, 50, 50}, PickCase{5, 0, 0}));

TEST_F(PaperGeneratorTest, DrawReseedsFromTheClock) {
    addFullKind1Bank();
    const auto pool = store::QuestionStore(*module).examPool({"3"});
    PaperGenerator generator(*module);
    const auto first = generator.DrawRandom(pool, 61, 5, "3");
    const auto again = generator.DrawRandom(pool, 61, 5, "3");
    EXPECT_EQ(first, again) << "the same clock reading gives the same draw";
    clock.set(clock.now() + std::chrono::milliseconds(1));
    EXPECT_NE(generator.DrawRandom(pool, 61, 5, "3"), first);
    EXPECT_TRUE(generator.DrawRandom(pool, 61, 5, "4").empty()) << "no chapter 4 singles";
}

TEST_F(PaperGeneratorTest, RandomDrawsNeverTakeTheMostAnswered) {
    addFullKind1Bank();
    db().exec("update tab_answ set E3 = 5 where A1 = 'S0020'");
    const auto pool = store::QuestionStore(*module).examPool({"3"});
    PaperGenerator generator(*module);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        clock.set(clock.now() + std::chrono::milliseconds(7));
        const auto ids = generator.DrawRandom(pool, 61, 10, "3");
        ASSERT_EQ(ids.size(), 10u);
        ASSERT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 10u);
        seen.insert(ids.begin(), ids.end());
    }
    EXPECT_FALSE(seen.count("S0020"));
    EXPECT_EQ(seen.size(), 50u) << "every other single is drawn sometime";
}

TEST_F(PaperGeneratorTest, EmptyPoolLeavesNothingBehind) {
    addPool("E", 71, 8, "400101");
    const PaperResult result = PaperGenerator(*module).CreatePaper(1);
    EXPECT_EQ(result.error, "没有发现题目！");
    EXPECT_EQ(intAt("select count(*) from tab_cj"), 0);
    EXPECT_FALSE(db().hasTable("tab_exam1"));
}

TEST_F(PaperGeneratorTest, TableThatCannotBeCreatedLeavesNothingBehind) {
    addFullKind1Bank();
    db().exec("create view tab_exam1 as select 1");
    const PaperResult result = PaperGenerator(*module).CreatePaper(1);
    EXPECT_EQ(result.error, "建立数据表时发生错误！");
    EXPECT_EQ(intAt("select count(*) from tab_cj"), 0);
}

TEST_F(PaperGeneratorTest, FailedDrawLeavesNothingBehind) {
    addFullKind1Bank();
    db().exec("drop table tab_exer");
    const PaperResult result = PaperGenerator(*module).CreatePaper(1);
    EXPECT_EQ(result.error, "提取数据时发生错误！");
    EXPECT_EQ(intAt("select count(*) from tab_cj"), 0);
    EXPECT_FALSE(db().hasTable("tab_exam1"));
}

TEST_F(PaperGeneratorTest, PaperWithoutQuestionsCannotBeOpenedAndGoes) {
    // The pool holds questions, but of no type the kind draws.
    addPool("E", 71, 8, "300101");
    const PaperResult result = PaperGenerator(*module).CreatePaper(1);
    ASSERT_TRUE(result.ok()) << result.error;
    ExamSession session(*module, 1);
    session.OpenPaper(result.paper.table, result.paper.title, PaperMode::New, 0, "0:00:00");
    EXPECT_FALSE(session.LoadPaper());
    EXPECT_EQ(session.loadError(), "无法打开试卷！");
    EXPECT_EQ(intAt("select count(*) from tab_cj"), 0);
    EXPECT_FALSE(db().hasTable(result.paper.table));
}

} // namespace
} // namespace tessaro::exam
