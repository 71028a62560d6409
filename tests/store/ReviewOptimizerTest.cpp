#include "store/ReviewOptimizer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace tessaro::store::fsrs {
namespace {

/// A learner whose memory follows FSRS-6 with parameters of its own, answering each question
/// around its due day for a year.
std::vector<ReviewSequence> simulate(const Parameters& truth, int questions, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    const Scheduler model(truth, 0.9, 365);
    std::vector<ReviewSequence> out;
    for (int q = 0; q < questions; ++q) {
        const int first = uniform(random) < 0.3 ? 1 : 3;
        ReviewSequence seq{{0, first}};
        Memory m = model.first(first);
        for (int day = 0;;) {
            const int wait =
                std::max(1, int(model.interval(m.stability) * (0.5 + uniform(random))));
            if ((day += wait) > 365)
                break;
            const int grade = uniform(random) < model.recall(wait, m.stability) ? 3 : 1;
            seq.push_back({wait, grade});
            m = model.next(m, wait, grade);
        }
        out.push_back(std::move(seq));
    }
    return out;
}

Parameters aLearner() {
    Parameters w = kDefaultParameters;
    w[0] = 1.0;  // remembers a first miss longer
    w[2] = 5.0;  // and a first right answer much longer
    w[8] = 1.5;  // grows stability more slowly
    w[20] = 0.3; // forgets along a steeper curve
    return w;
}

TEST(ReviewOptimizerTest, AFitComesCloseToTheLearnersOwnParameters) {
    const Parameters truth = aLearner();
    const auto data = simulate(truth, 800, 7);
    int progressCalls = 0;
    double lastShare = 0;
    const FitOutcome outcome = fit(data, [&](double share) {
        EXPECT_GE(share, lastShare);
        lastShare = share;
        ++progressCalls;
        return true;
    });
    ASSERT_TRUE(outcome.fitted);
    EXPECT_TRUE(valid(outcome.parameters));
    EXPECT_GT(progressCalls, 5);
    EXPECT_DOUBLE_EQ(lastShare, 1.0);
    const Metrics defaults = evaluate(kDefaultParameters, data);
    const Metrics fitted = evaluate(outcome.parameters, data);
    const Metrics best = evaluate(truth, data);
    EXPECT_LT(fitted.logLoss, defaults.logLoss);
    EXPECT_LT(fitted.logLoss, best.logLoss * 1.005);
    EXPECT_LT(fitted.rmseBins, defaults.rmseBins);
    EXPECT_NEAR(outcome.parameters[2], truth[2], 1.0) << "the first right answer's stability";
}

TEST(ReviewOptimizerTest, TooFewReviewsOrACancelKeepTheDefaults) {
    const auto few = simulate(aLearner(), 10, 3);
    const FitOutcome small = fit(few);
    EXPECT_FALSE(small.fitted);
    EXPECT_LT(small.predictions, kMinimumPredictions);
    EXPECT_EQ(small.parameters, kDefaultParameters);

    const FitOutcome cancelled = fit(simulate(aLearner(), 300, 3), [](double) { return false; });
    EXPECT_FALSE(cancelled.fitted);
    EXPECT_EQ(cancelled.parameters, kDefaultParameters);
}

TEST(ReviewOptimizerTest, SameDayAnswersMoveTheStateButPredictNothing) {
    const std::vector<ReviewSequence> data{{{0, 1}, {0, 3}, {2, 3}, {0, 1}, {5, 3}}};
    const Metrics m = evaluate(kDefaultParameters, data);
    EXPECT_EQ(m.predictions, 2);
}

struct MetricsCase {
    const char* name;
    std::vector<double> predictions;
    std::vector<int> outcomes;
    double logLoss, rmseBins, auc;
};

class MetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(MetricsTest, LogLossBinnedRmseAndAuc) {
    const auto& c = GetParam();
    const Metrics m = metricsOf(c.predictions, c.outcomes);
    EXPECT_NEAR(m.logLoss, c.logLoss, 1e-9);
    EXPECT_NEAR(m.rmseBins, c.rmseBins, 1e-9);
    EXPECT_NEAR(m.auc, c.auc, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MetricsTest,
    ::testing::Values(
        MetricsCase{"CoinFlips", {0.5, 0.5, 0.5, 0.5}, {1, 0, 1, 0}, std::log(2.0), 0, 0.5},
        MetricsCase{"PerfectRanking",
                    {0.9, 0.8, 0.3, 0.2},
                    {1, 1, 0, 0},
                    -(std::log(0.9) + 2 * std::log(0.8) + std::log(0.7)) / 4,
                    // bins 0.9, 0.8 | 0.3, 0.2: each prediction alone in its bin
                    std::sqrt((0.01 + 0.04 + 0.09 + 0.04) / 4),
                    1.0},
        MetricsCase{"ReversedRanking",
                    {0.2, 0.9},
                    {1, 0},
                    -(std::log(0.2) + std::log(0.1)) / 2,
                    std::sqrt((0.64 + 0.81) / 2),
                    0.0},
        MetricsCase{"CalibratedBin",
                    {0.75, 0.75, 0.75, 0.75},
                    {1, 1, 1, 0},
                    -(3 * std::log(0.75) + std::log(0.25)) / 4,
                    0,
                    0.5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::store::fsrs
