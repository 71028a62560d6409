#pragma once

#include <optional>
#include <string>

namespace tessaro::forecast {

/// The forecast's tunable numbers, kept in one place (see ForecastModel.h for the model).
namespace rules {
/// An answer given this many days ago weighs half as much as one given today.
inline constexpr double kHalfLifeDays = 30.0;
/// The age given to an answered question whose day (E1) is unknown.
inline constexpr double kUnknownDayAge = 180.0;
/// Weight of a prior, in answers, at each level of shrinkage (learner → type → chapter).
inline constexpr double kPriorStrength = 4.0;
/// Below this much weighted history in a kind's pools the forecast says it is too early.
inline constexpr double kMinimumEvidence = 10.0;
/// The forecast interval: from this quantile of the score distribution ...
inline constexpr double kIntervalLow = 0.05;
/// ... to this one (a 90 % interval).
inline constexpr double kIntervalHigh = 0.95;
} // namespace rules

/// The weight of an answer given `daysAgo` days ago: 0.5^(days / half-life); an answer dated
/// in the future counts as today's.
double decayWeight(double daysAgo);

/// What one answered question says about the learner's accuracy: 1 when its last answer was
/// right and it is off the wrong-question list, 0.5 when the last answer was right but the
/// question is still on the list (E4 < 0: it was missed recently and is being repaired), 0 when
/// the last answer was wrong.
double observedValue(bool right, bool onWrongList);

} // namespace tessaro::forecast
