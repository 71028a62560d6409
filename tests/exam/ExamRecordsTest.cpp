#include "exam/ExamRecords.h"

#include "ExamFixture.h"
#include "store/Schema.h"

namespace tessaro::exam {
namespace {

class ExamRecordsTest : public ExamFixture {
protected:
    void addRecord(int number, const char* score, const char* time) {
        const std::string table = "tab_exam" + std::to_string(number);
        store::schema::createPaperTable(db(), table);
        db().exec("insert into tab_cj (A1, A3, A3_1, D1, A6, D2) values ('" + table + "', '卷" +
                  std::to_string(number) + "', " + std::to_string(number) + ", '2026-05-20', " +
                  score + ", " + time + ")");
    }
};

TEST_F(ExamRecordsTest, EmptyListShowsZeros) {
    ExamRecords records(*module, 1);
    records.refresh();
    EXPECT_TRUE(records.rows().empty());
    EXPECT_FALSE(records.canOpen());
    EXPECT_EQ(records.figures().taken, 0);
    EXPECT_EQ(records.figures().passed, 0);
    EXPECT_EQ(records.figures().average, 0);
    EXPECT_EQ(records.tip(), "[提示]：成绩少于 60 分的试卷，不被保留。");
}

TEST_F(ExamRecordsTest, FiguresAndNewestFirst) {
    // Full marks of kind 1: 50 × 1 + 30 × 2 = 110, so a pass is (110 div 5) × 3 = 66.
    addRecord(1, "66", "'1:10:00'");
    addRecord(2, "65.5", "'0:50:00'");
    addRecord(3, "100", "'2:00:00'");
    addRecord(4, "null", "null"); // the program ended during this exam
    ExamRecords records(*module, 1);
    records.refresh();
    ASSERT_EQ(records.rows().size(), 4u);
    EXPECT_EQ(records.rows()[0].table, "tab_exam4");
    EXPECT_EQ(records.scoreText(0), "");
    EXPECT_EQ(records.timeText(0), "");
    EXPECT_EQ(records.scoreText(2), "65.5");
    EXPECT_EQ(records.timeText(1), "2:00:00");
    EXPECT_EQ(records.figures().taken, 4);
    EXPECT_EQ(records.figures().passed, 2);
    EXPECT_EQ(records.figures().average, 77) << "(66 + 65.5 + 100) / 3 = 77.17";
}

TEST_F(ExamRecordsTest, EachPaperPassesAgainstItsOwnKind) {
    // Kind 1 has 110 marks (a pass from 66), kind 2 60 marks (a pass from 36).
    const auto add = [&](int number, int kind, double score) {
        const std::string table = "tab_exam" + std::to_string(number);
        store::schema::createPaperTable(db(), table);
        db().prepare("insert into tab_cj (A1, A3, A3_1, D1, A6, D2, PaperKind) "
                     "values (?, '卷', ?, '2026-05-20', ?, '0:30:00', ?)")
            .bind(1, table)
            .bind(2, number)
            .bind(3, score)
            .bind(4, kind)
            .run();
    };
    add(1, 2, 60); // a perfect kind-2 paper
    add(2, 2, 35);
    add(3, 1, 60);
    add(4, 1, 66);
    for (int current : {1, 2}) {
        ExamRecords records(*module, current);
        records.refresh();
        EXPECT_EQ(records.figures().passed, 2) << "whatever the current kind is " << current;
        EXPECT_EQ(records.figures().taken, 4);
    }
    ExamRecords records(*module, 1);
    records.refresh();
    EXPECT_EQ(records.kindText(0), "综合知识模拟试卷") << "the newest paper is of kind 1";
    EXPECT_EQ(records.kindText(3), "案例分析模拟试卷");
}

TEST_F(ExamRecordsTest, UnmarkedPaperOpensAndIsDeleted) {
    addFullKind1Bank();
    ExamSession exam(*module, 1);
    openNewPaper(exam);
    answerFirst(exam, 3);
    exam.select(4); // saved; then the program "ends"

    ExamRecords records(*module, 1);
    records.refresh();
    ASSERT_EQ(records.rows().size(), 1u);
    const store::PaperRecord row = records.rows()[0];
    EXPECT_FALSE(row.score);
    ExamSession review(*module, 1);
    review.OpenPaper(row.table, row.title, PaperMode::Old, row.score, row.timeUsed.value_or(""));
    ASSERT_TRUE(review.LoadPaper());
    review.start();
    EXPECT_EQ(review.scoreText(), "得分：未评分");
    EXPECT_EQ(review.UnansweredCount(), 77);
    EXPECT_EQ(review.closeReview(), PaperOutcome::Closed);

    records.remove(0);
    EXPECT_TRUE(records.rows().empty());
    EXPECT_FALSE(db().hasTable(row.table));
    EXPECT_EQ(intAt("select count(*) from tab_cj"), 0);
}

TEST_F(ExamRecordsTest, DeletingAPaperWithoutItsTableRemovesTheRow) {
    db().exec("insert into tab_cj (A1, A3, A3_1) values ('tab_exam5', '卷', 5)");
    ExamRecords records(*module, 1);
    records.refresh();
    ASSERT_EQ(records.rows().size(), 1u);
    ExamSession review(*module, 1);
    review.OpenPaper("tab_exam5", "卷", PaperMode::Old, std::nullopt, "");
    EXPECT_FALSE(review.LoadPaper());
    EXPECT_EQ(review.loadError(), "无法打开试卷！");
    EXPECT_EQ(intAt("select count(*) from tab_cj"), 1)
        << "a stored paper is not removed by failing";
    records.remove(0);
    EXPECT_EQ(intAt("select count(*) from tab_cj"), 0);
}

struct RoundCase {
    double value;
    int expected;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(ExamRecords::roundHalfEven(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{66.5, 66}, RoundCase{67.5, 68},
                                           RoundCase{0.5, 0}, RoundCase{66.51, 67},
                                           RoundCase{66.49, 66}, RoundCase{80, 80}));

struct PassCase {
    int totalMarks, passScore;
};

class PassScoreTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassScoreTest, SixtyPercentRoundedDown) {
    EXPECT_EQ(ExamRecords::passScore(GetParam().totalMarks), GetParam().passScore);
}

INSTANTIATE_TEST_SUITE_P(Marks, PassScoreTest,
                         ::testing::Values(PassCase{100, 60}, PassCase{110, 66}, PassCase{104, 60},
                                           PassCase{0, 0}, PassCase{150, 90}));

} // namespace
} // namespace tessaro::exam
