#include "BankFixture.h"
#include "planning/ChartSeries.h"
#include "planning/ChartState.h"
#include "planning/ChartTable.h"
#include "planning/LogSummary.h"
#include "store/StudyLogStore.h"

namespace tessaro::testing {
namespace {

using planning::ChartKind;
using planning::ChartPoint;
using planning::LegendPosition;
using planning::Rgb;

TEST_F(BankFixture, LogTotalsAndRate) {
    store::StudyLogStore log(*module);
    auto empty = planning::summarize(log.totals());
    EXPECT_EQ(empty.answers, "0");
    EXPECT_EQ(empty.wrongAnswers, "0");
    EXPECT_EQ(empty.rate, "0");
    EXPECT_TRUE(log.daysNewestFirst().empty());

    db().exec("insert into tab_rz (A1, A2, A3, B1, B2, D1, A4) values "
              "('2026-05-18', 100, 20, 80, 15, '01:10:00', '80.00'), "
              "('2026-05-20', 20, 10, 20, 10, null, '50.00')");
    auto summary = planning::summarize(log.totals());
    EXPECT_EQ(summary.answers, "120");
    EXPECT_EQ(summary.wrongAnswers, "30");
    EXPECT_EQ(summary.rate, "75.00");

    const auto days = log.daysNewestFirst();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].day, "2026-05-20");
    EXPECT_FALSE(days[0].studyTime) << "no window closed that day";
    EXPECT_EQ(days[1].day, "2026-05-18");
    EXPECT_EQ(days[1].questions, 80);
    EXPECT_EQ(days[1].wrongQuestions, 15);
    EXPECT_EQ(days[1].answers, 100);
    EXPECT_EQ(days[1].wrongAnswers, 20);
    EXPECT_EQ(days[1].studyTime, "01:10:00");
    EXPECT_EQ(days[1].rate, "80.00");
}

struct ColourCase {
    std::size_t position;
    Rgb colour;
};

class ChapterColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ChapterColourTest, ReadsTheNumberAsRedGreenBlueBytes) {
    EXPECT_EQ(planning::chapterColour(GetParam().position), GetParam().colour);
}

// 255 + 80000 × i: 255 = 0x0000FF, 80255 = 0x01397F, 160255 = 0x0271FF, 240255 = 0x03AA7F.
INSTANTIATE_TEST_SUITE_P(Positions, ChapterColourTest,
                         ::testing::Values(ColourCase{0, {255, 0, 0}},
                                           ColourCase{1, {0x7F, 0x39, 0x01}},
                                           ColourCase{2, {0xFF, 0x71, 0x02}},
                                           ColourCase{3, {0x7F, 0xAA, 0x03}}));

class ChartSeriesTest : public BankFixture {
protected:
    void chapter(const std::string& code, const std::string& name, int c3, int c4, int d1, int d2,
                 const char* c7 = "0") {
        db().prepare("insert into tab_kmmc (C1, C2, C3, C4, D1, D2, C7) values (?,?,?,?,?,?,?)")
            .bind(1, code)
            .bind(2, name)
            .bind(3, c3)
            .bind(4, c4)
            .bind(5, d1)
            .bind(6, d2)
            .bind(7, c7)
            .run();
    }
};

TEST_F(ChartSeriesTest, OnePointPerMarkedChapter) {
    chapter("1", "Subject", 100, 50, 300, 30, "1");
    chapter("100101", "第一节", 7, 3, 12, 4);
    chapter("100102", "第二节", 0, 0, 0, 0);
    chapter("100103", "第三节", 10, 10, 25, 5);
    store::SyllabusStore store(*module);
    const auto series = planning::chartSeries(store.chartChapters());

    const std::vector<ChartPoint> distribution{{"第一节", 7, {255, 0, 0}},
                                               {"第二节", 0, planning::chapterColour(1)},
                                               {"第三节", 10, planning::chapterColour(2)}};
    EXPECT_EQ(series.distribution, distribution);
    ASSERT_EQ(series.answered.size(), 3u);
    EXPECT_EQ(series.answered[0].value, 12);
    EXPECT_EQ(series.wrong[2].value, 5);
    EXPECT_EQ(series.answered[1].colour, planning::kAnsweredColour);
    EXPECT_EQ(series.wrong[1].colour, planning::kWrongColour);

    const std::vector<ChartPoint> progress{{"第一节", 42, {255, 0, 0}},
                                           {"第三节", 100, planning::chapterColour(2)}};
    EXPECT_EQ(series.progress, progress) << "truncated, and none where C3 is 0";
    EXPECT_EQ(store.chartQuestions(), 17);
}

struct ChartTableCase {
    ChartKind kind;
    planning::ChartTable table;
};

class ChartTableTest : public ChartSeriesTest,
                       public ::testing::WithParamInterface<ChartTableCase> {};

TEST_P(ChartTableTest, EveryChapterOfTheChartIsARow) {
    chapter("1", "Subject", 100, 50, 300, 30, "1");
    chapter("100101", "第一节", 7, 3, 12, 4);
    chapter("100102", "第二节", 0, 0, 0, 0);
    chapter("100103", "第三节", 10, 10, 25, 5);
    const auto series = planning::chartSeries(store::SyllabusStore(*module).chartChapters());
    EXPECT_EQ(planning::chartTable(series, GetParam().kind), GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChartTableTest,
    ::testing::Values(
        ChartTableCase{ChartKind::Frequency,
                       {{"章节", "已做题次", "做错题次"},
                        {{"第一节", "12", "4"}, {"第二节", "0", "0"}, {"第三节", "25", "5"}}}},
        ChartTableCase{ChartKind::Distribution,
                       {{"章节", "习题数"}, {{"第一节", "7"}, {"第二节", "0"}, {"第三节", "10"}}}},
        ChartTableCase{ChartKind::Progress,
                       {{"章节", "进度"}, {{"第一节", "42%"}, {"第三节", "100%"}}}}));

TEST_F(ChartSeriesTest, NoMarkedChapterGivesEmptyChartsAndTotalZero) {
    chapter("1", "Subject", 100, 50, 300, 30, "1");
    chapter("100101", "第一节", 7, 3, 12, 4, "");
    store::SyllabusStore store(*module);
    const auto series = planning::chartSeries(store.chartChapters());
    EXPECT_TRUE(series.distribution.empty());
    EXPECT_TRUE(series.answered.empty());
    EXPECT_TRUE(series.progress.empty());
    EXPECT_EQ(store.chartQuestions(), 0);
}

TEST(ChartLabelTest, NamesAreCutToTheRoomWithAnEllipsis) {
    const std::pair<int, std::string> cases[] = {{10, "第三章 合同管理"},
                                                 {8, "第三章 合同管理"},
                                                 {7, "第三章 合同…"},
                                                 {2, "第…"},
                                                 {1, ""},
                                                 {0, ""}};
    for (const auto& [room, expected] : cases)
        EXPECT_EQ(planning::shortLabel("第三章 合同管理", room), expected) << room;
    EXPECT_EQ(planning::shortLabel("", 3), "");
}

TEST(ChartLegendTest, EveryChapterIsAccountedFor) {
    std::vector<planning::ChartPoint> points;
    for (int i = 1; i <= 5; ++i)
        points.push_back({"章" + std::to_string(i), i * 10, planning::chapterColour(i - 1)});
    using planning::LegendRow;
    EXPECT_EQ(planning::legendRows(points, 5, false).back(),
              (LegendRow{"章5  50", planning::chapterColour(4)}));
    const auto counted = planning::legendRows(points, 3, false);
    ASSERT_EQ(counted.size(), 3u);
    EXPECT_EQ(counted[1], (LegendRow{"章2  20", planning::chapterColour(1)}));
    EXPECT_EQ(counted[2], (LegendRow{"其余 3 章  120", planning::kRestColour}));
    const auto percent = planning::legendRows(points, 4, true);
    ASSERT_EQ(percent.size(), 4u);
    EXPECT_EQ(percent[0].text, "章1  10%");
    EXPECT_EQ(percent[3].text, "其余 2 章");
    EXPECT_TRUE(planning::legendRows({}, 15, true).empty());
}

TEST(ChartStateTest, OptionsFallBackToDefaultsWhenTheKindChanges) {
    planning::ChartState state;
    EXPECT_EQ(state.kind(), ChartKind::Frequency);
    EXPECT_EQ(state.page(), 0);
    state.choose(ChartKind::Distribution);
    EXPECT_EQ(state.page(), 1);
    state.setPosition(LegendPosition::Bottom);
    EXPECT_EQ(state.options().totalLabelTop(), 370);
    state.setLegend(false);
    EXPECT_FALSE(state.options().positionEnabled());
    state.setDepth(false);
    state.setMarks(false);
    state.choose(ChartKind::Progress);
    EXPECT_EQ(state.page(), 2);
    EXPECT_EQ(state.options(), planning::ChartOptions{});
    state.choose(ChartKind::Distribution);
    EXPECT_EQ(state.options().position, LegendPosition::Top);
    EXPECT_EQ(state.options().totalLabelTop(), 400);
    EXPECT_TRUE(state.options().positionEnabled());
}

} // namespace
} // namespace tessaro::testing
