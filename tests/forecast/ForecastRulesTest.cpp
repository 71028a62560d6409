#include "forecast/ForecastRules.h"

#include "forecast/ForecastModel.h"
#include "forecast/ScoreDistribution.h"
#include "store/IsoDays.h"

#include <gtest/gtest.h>

namespace tessaro::forecast {
namespace {

struct DecayCase {
    double daysAgo;
    double weight;
};
class DecayTest : public ::testing::TestWithParam<DecayCase> {};

TEST_P(DecayTest, HalvesEveryThirtyDays) {
    EXPECT_NEAR(decayWeight(GetParam().daysAgo), GetParam().weight, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Ages, DecayTest,
                         ::testing::Values(DecayCase{0, 1.0}, DecayCase{30, 0.5},
                                           DecayCase{60, 0.25}, DecayCase{15, 0.7071067811865476},
                                           DecayCase{-5, 1.0}));

TEST(ObservedValueTest, RightOffTheListRightOnTheListWrong) {
    EXPECT_EQ(observedValue(true, false), 1.0);
    EXPECT_EQ(observedValue(true, true), 0.5);
    EXPECT_EQ(observedValue(false, true), 0.0);
    EXPECT_EQ(observedValue(false, false), 0.0);
}

struct DaysCase {
    const char* from;
    const char* to;
    std::optional<int> days;
};
class DaysBetweenTest : public ::testing::TestWithParam<DaysCase> {};

TEST_P(DaysBetweenTest, CountsWholeDays) {
    EXPECT_EQ(store::daysBetween(GetParam().from, GetParam().to), GetParam().days);
}
INSTANTIATE_TEST_SUITE_P(Dates, DaysBetweenTest,
                         ::testing::Values(DaysCase{"2026-05-20", "2026-05-20", 0},
                                           DaysCase{"2026-05-01", "2026-05-20", 19},
                                           DaysCase{"2025-12-31", "2026-01-01", 1},
                                           DaysCase{"2026-05-01 10:30:00", "2026-05-20", 19},
                                           DaysCase{"", "2026-05-20", std::nullopt},
                                           DaysCase{"2026-02-30", "2026-05-20", std::nullopt}));

TEST(ScoreDistributionTest, OneQuestionOfTwoMarksWithAnEvenChance) {
    const ScoreDistribution d = ScoreDistribution::betaBinomial(1, 1.0, 1.0, 2);
    EXPECT_NEAR(d.probabilityOf(0), 0.5, 1e-12);
    EXPECT_NEAR(d.probabilityOf(1), 0.0, 1e-12);
    EXPECT_NEAR(d.probabilityOf(2), 0.5, 1e-12);
    EXPECT_EQ(d.quantile(0.05), 0);
    EXPECT_EQ(d.quantile(0.95), 2);
    EXPECT_NEAR(d.probabilityAtLeast(1), 0.5, 1e-12);
}

TEST(ScoreDistributionTest, BetaBinomialMomentsAndConvolution) {
    // n = 50, accuracy Beta(70, 30): mean n·0.7, variance n·p·q·(α+β+n)/(α+β+1).
    const ScoreDistribution singles = ScoreDistribution::betaBinomial(50, 70, 30, 1);
    EXPECT_NEAR(singles.mean(), 35.0, 1e-9);
    EXPECT_NEAR(singles.variance(), 50 * 0.7 * 0.3 * 150.0 / 101.0, 1e-9);
    const ScoreDistribution multiples = ScoreDistribution::betaBinomial(30, 40, 60, 2);
    EXPECT_NEAR(multiples.mean(), 24.0, 1e-9);
    const ScoreDistribution paper = singles.plus(multiples);
    EXPECT_EQ(paper.maximum(), 110);
    EXPECT_NEAR(paper.mean(), 59.0, 1e-9);
    EXPECT_NEAR(paper.variance(), singles.variance() + multiples.variance(), 1e-9);
    EXPECT_NEAR(paper.probabilityAtLeast(0), 1.0, 1e-12);
    EXPECT_LT(paper.quantile(0.05), 59);
    EXPECT_GT(paper.quantile(0.95), 59);
}

/// A tally of answers to questions of one type in one chapter, given today (2026-05-20).
struct Answers {
    int right = 0, rightOnList = 0, wrong = 0;
    std::string day = "2026-05-20";
};
HistoryTally tallyOf(const std::vector<Answers>& groups, int unanswered = 0) {
    HistoryTally tally("2026-05-20");
    const auto add = [&](bool answered, bool right, bool onList, const std::string& day) {
        tally.add({61, "300101", answered, right, onList, day});
    };
    for (const Answers& g : groups) {
        for (int i = 0; i < g.right; ++i)
            add(true, true, false, g.day);
        for (int i = 0; i < g.rightOnList; ++i)
            add(true, true, true, g.day);
        for (int i = 0; i < g.wrong; ++i)
            add(true, false, true, g.day);
    }
    for (int i = 0; i < unanswered; ++i)
        add(false, false, false, "");
    return tally;
}

using Types = std::vector<store::PlanSettingsStore::PaperType>;
const Types kKind1Types = {{61, "单选", 50, 1}, {66, "多选", 30, 2}};

struct AccuracyCase {
    const char* name;
    std::vector<Answers> history;
    double accuracy; ///< worked by hand from the three levels of shrinkage
};
class AccuracyTest : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(AccuracyTest, ShrinksLearnerTypeChapter) {
    const KindForecast f =
        ForecastModel::forecast(1, kKind1Types, 60, tallyOf(GetParam().history, 200));
    ASSERT_EQ(f.draws.size(), 2u);
    EXPECT_NEAR(f.draws[0].accuracy, GetParam().accuracy, 1e-4);
}
INSTANTIATE_TEST_SUITE_P(
    Rules, AccuracyTest,
    ::testing::Values(
        // m_L = 1/2, m_T = m_L, p = m_T.
        AccuracyCase{"PriorOnly", {}, 0.5},
        // W = R = 10: m_L = 11/12, m_T = (4·m_L + 10)/14, p = (4·m_T + 10)/14.
        AccuracyCase{"TenRightToday", {{10, 0, 0}}, 0.993197},
        // Thirty days ago each weighs ½: W = R = 5.
        AccuracyCase{"TenRightAMonthAgo", {{10, 0, 0, "2026-04-20"}}, 0.971781},
        AccuracyCase{"TenWrongToday", {{0, 0, 10}}, 0.006803},
        // Right but still on the wrong list counts half: R = 7.5 of W = 10.
        AccuracyCase{"FiveRightFiveRepairing", {{5, 5, 0}}, 0.746599},
        // Recent right answers outweigh old wrong ones: W = 10 + 2.5, R = 10.
        AccuracyCase{"RecentRightOldWrong", {{10, 0, 0}, {0, 0, 10, "2026-03-21"}}, 0.797568}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ForecastModelTest, PriorOnlyForecastIsHalfTheMarksAndTooEarly) {
    HistoryTally tally("2026-05-20");
    for (int i = 0; i < 100; ++i) {
        tally.add({61, "300101", false, false, false, ""});
        tally.add({66, "300102", false, false, false, ""});
    }
    const KindForecast f = ForecastModel::forecast(1, kKind1Types, 60, tally);
    EXPECT_EQ(f.paperMarks, 110);
    EXPECT_NEAR(f.expected, 55.0, 1e-9);
    EXPECT_FALSE(f.enoughHistory);
    EXPECT_LT(f.low, 55);
    EXPECT_GT(f.high, 55);
    EXPECT_NEAR(f.passProbability, f.distribution.probabilityAtLeast(60), 1e-12);
}

TEST(ForecastModelTest, UnpractisedTypeTakesTheLearnersLevel) {
    HistoryTally tally = tallyOf({{40, 0, 10}}, 60);
    for (int i = 0; i < 100; ++i)
        tally.add({66, "300102", false, false, false, ""});
    const KindForecast f = ForecastModel::forecast(1, kKind1Types, 60, tally);
    ASSERT_EQ(f.draws.size(), 2u);
    EXPECT_NEAR(f.draws[1].accuracy, ForecastModel::learnerLevel(tally), 1e-12);
    EXPECT_NEAR(f.draws[1].accuracy, 41.0 / 52.0, 1e-12);
    EXPECT_EQ(f.draws[1].priorShare, 1.0);
    EXPECT_TRUE(f.enoughHistory);
}

TEST(ForecastModelTest, TypesSwitchedOffOrMissingDrawNothingAndShortPoolsGiveWhatTheyOffer) {
    HistoryTally tally = tallyOf({}, 10); // ten singles: nine offered
    const KindForecast f =
        ForecastModel::forecast(1, {{61, "单选", 50, 1}, {66, "多选", 0, 2}}, 60, tally);
    ASSERT_EQ(f.draws.size(), 1u);
    EXPECT_EQ(f.draws[0].questions, 9);
    EXPECT_EQ(f.paperMarks, 9);
    EXPECT_EQ(ForecastModel::forecast(1, {}, 60, tally).paperMarks, 0);
}

TEST(ForecastModelTest, WeakestChapterComesFirst) {
    HistoryTally tally("2026-05-20");
    for (int i = 0; i < 50; ++i) {
        tally.add({61, "300101", true, i < 45, i >= 45, "2026-05-20"}); // strong
        tally.add({61, "300102", true, i < 15, i >= 15, "2026-05-20"}); // weak
        tally.add({66, "300102", true, i < 25, i >= 25, "2026-05-20"});
    }
    const KindForecast f = ForecastModel::forecast(1, kKind1Types, 60, tally);
    ASSERT_EQ(f.weakChapters.size(), 2u);
    EXPECT_EQ(f.weakChapters[0].code, "300102");
    EXPECT_GT(f.weakChapters[0].expectedLoss, f.weakChapters[1].expectedLoss);
    EXPECT_EQ(f.weakChapters[0].onWrongList, 35 + 25);
    EXPECT_LT(f.weakChapters[0].accuracy, f.weakChapters[1].accuracy);
    double lost = 0;
    for (const WeakChapter& chapter : f.weakChapters)
        lost += chapter.expectedLoss;
    EXPECT_NEAR(lost, f.paperMarks - f.expected, 1e-9) << "the losses add up to the marks missed";
}

} // namespace
} // namespace tessaro::forecast
