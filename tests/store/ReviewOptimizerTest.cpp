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

/// Questions answered once and then once more 1..`longest` days later, the second answer right
/// with the recall probability of a first stability per first grade (0 for grades not given).
std::vector<ReviewSequence> firstIntervals(const std::array<double, 4>& stability, int perGrade,
                                           int longest, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::uniform_int_distribution<int> wait(1, longest);
    const Model<double> model(kDefaultParameters);
    std::vector<ReviewSequence> out;
    for (int grade = 1; grade <= 4; ++grade) {
        if (stability[grade - 1] <= 0)
            continue;
        for (int q = 0; q < perGrade; ++q) {
            const int days = wait(random);
            const bool right = uniform(random) < model.recall(days, stability[grade - 1]);
            // Now and then a same-day repeat first: the first interval is still the one after it.
            ReviewSequence seq{{0, grade}};
            if (q % 5 == 0)
                seq.push_back({0, 3});
            seq.push_back({days, right ? 3 : 1});
            out.push_back(std::move(seq));
        }
    }
    return out;
}

struct RecoveryCase {
    const char* name;
    double again, good;
    int longest;
};

class InitialStabilityRecovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(InitialStabilityRecovery, FirstIntervalsGiveBackTheirStabilities) {
    const auto& c = GetParam();
    const auto data = firstIntervals({c.again, 0, c.good, 0}, 6000, c.longest, 17);
    const auto s = pretrainedInitialStabilities(data);
    EXPECT_NEAR(s[0], c.again, 0.12 * c.again) << "again";
    EXPECT_NEAR(s[2], c.good, 0.12 * c.good) << "good";
    // Hard and easy, never given, follow from again and good as the defaults' grades do.
    const double hard = std::pow(s[0], 0.41) * std::pow(s[2], 0.59);
    EXPECT_NEAR(s[1], hard, 1e-9 * hard);
    EXPECT_NEAR(s[3], std::pow(hard, 1 - 1 / 0.54) * std::pow(s[2], 1 / 0.54), 1e-9 * s[3]);
    EXPECT_LT(s[0], s[1]);
    EXPECT_LT(s[2], s[3]);
    // The full fit starts from them and keeps the first right answer's stability near.
    const FitOutcome outcome = fit(data);
    ASSERT_TRUE(outcome.fitted);
    EXPECT_NEAR(outcome.parameters[2], c.good, 0.25 * c.good);
}

INSTANTIATE_TEST_SUITE_P(Cases, InitialStabilityRecovery,
                         ::testing::Values(RecoveryCase{"ShortMemories", 0.5, 3.0, 10},
                                           RecoveryCase{"LongMemories", 2.0, 15.0, 30},
                                           RecoveryCase{"NearTheDefaults", 0.3, 2.0, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReviewOptimizerTest, InitialStabilitiesOfFewOrDisagreeingAnswers) {
    // Nothing answered on a later day: the defaults.
    const auto none = pretrainedInitialStabilities({{{0, 3}, {0, 1}}, {{0, 1}}});
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(none[i], kDefaultParameters[i]);

    // Where "again" looks stronger than "good", the grade with more answers decides both.
    auto data = firstIntervals({6.0, 0, 0, 0}, 3000, 10, 5);
    const auto fewGood = firstIntervals({0, 0, 0.6, 0}, 300, 10, 6);
    data.insert(data.end(), fewGood.begin(), fewGood.end());
    const auto s = pretrainedInitialStabilities(data);
    EXPECT_NEAR(s[0], 6.0, 0.12 * 6.0);
    EXPECT_DOUBLE_EQ(s[2], s[0]);

    // Forgetting faster than the model's floor for a first stability: the floor, in the
    // pretraining and in the fit alike.
    const auto steep = firstIntervals({0.02, 0, 1.0, 0}, 3000, 5, 8);
    EXPECT_NEAR(pretrainedInitialStabilities(steep)[0], kMinInitialStability, 1e-9);
    const FitOutcome steepFit = fit(steep);
    ASSERT_TRUE(steepFit.fitted);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(steepFit.parameters[i], kMinInitialStability) << "w" << i;

    // A dozen answers are too few to read a forgetting curve from: the defaults stay.
    const auto dozen = pretrainedInitialStabilities(firstIntervals({0, 0, 40.0, 0}, 12, 3, 9));
    EXPECT_DOUBLE_EQ(dozen[2], kDefaultParameters[2]);
    // A few dozen move a stability only part of the way from its default.
    const auto few = pretrainedInitialStabilities(firstIntervals({0, 0, 40.0, 0}, 60, 3, 9));
    EXPECT_GT(few[2], kDefaultParameters[2]);
    EXPECT_LT(few[2], 20.0);
}

TEST(ReviewOptimizerTest, ASmallLogsFitPredictsNewAnswersNoWorseThanTheDefaults) {
    const Parameters truth = aLearner();
    const auto later = simulate(truth, 3000, 99);
    const Metrics defaults = evaluate(kDefaultParameters, later);
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        const auto small = simulate(truth, 120, seed); // about 1,500 answers
        const FitOutcome outcome = fit(small);
        ASSERT_TRUE(outcome.fitted) << "seed " << seed << ": " << outcome.predictions;
        const Metrics fitted = evaluate(outcome.parameters, later);
        EXPECT_LE(fitted.logLoss, defaults.logLoss) << "seed " << seed;
    }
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
