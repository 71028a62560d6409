#pragma once

#include "ScoreDistribution.h"

#include <string>
#include <vector>

namespace tessaro::forecast {

/// One draw of the paper as forecast: how many questions it brings and how well they go.
struct DrawForecast {
    int type = 0;
    std::string chapterPrefix;
    int questions = 0;     ///< drawn from this bank: the count asked, at most what the pool offers
    int marksEach = 0;     ///< B3
    double accuracy = 0;   ///< expected share of right answers
    double evidence = 0;   ///< weighted answers behind it (the type's history below the prefix)
    double priorShare = 0; ///< how much of the estimate is prior rather than history, 0..1
};

/// A chapter of the kind's pools with the marks the learner can expect to lose on it.
struct WeakChapter {
    std::string code; ///< A10 (six characters)
    std::string name; ///< filled in by ExamForecast when the syllabus names it
    double expectedLoss = 0;
    double accuracy = 0; ///< expected share of right answers, over the kind's types
    long long answered = 0;
    long long onWrongList = 0;
    long long unanswered = 0;
};

/// The forecast of one paper kind.
struct KindForecast {
    int kind = 0;
    int paperMarks = 0;    ///< marks the paper drawn from this bank can award: Σ questions × B3
    int passMark = 0;      ///< LeastMark
    double expected = 0;   ///< expected score
    int low = 0, high = 0; ///< the 90 % interval of the score
    double passProbability = 0;
    double evidence = 0; ///< weighted answers in the kind's pools
    bool enoughHistory = false;
    std::vector<DrawForecast> draws;
    /// Every chapter of the kind's pools, most expected marks lost first.
    std::vector<WeakChapter> weakChapters;
    ScoreDistribution distribution;
};

} // namespace tessaro::forecast
