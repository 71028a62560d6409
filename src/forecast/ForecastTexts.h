#pragma once

#include "KindForecast.h"

#include <string>

namespace tessaro::forecast {

/// The words the forecast window and the home menu show for a forecast.
namespace texts {
/// "预计得分 72.4 分（满分 110 分）".
std::string score(const KindForecast& forecast);
/// "九成把握在 62 ～ 82 分之间".
std::string interval(const KindForecast& forecast);
/// "达到及格线 60 分的可能：73%".
std::string pass(const KindForecast& forecast);
/// What the forecast rests on: "依据 1234 道做过的题目，近期的答题分量更重".
std::string basis(const KindForecast& forecast);
/// Shown instead of the figures while the history is too short.
std::string tooLittleHistory();
/// A percentage in whole numbers, "73%"; "<1%" and ">99%" at the ends.
std::string percent(double probability);
/// The home menu's card: its figure ("72") and the line beneath ("62～82 分 · 及格 73%").
std::string homeFigure(const KindForecast& forecast);
std::string homeLine(const KindForecast& forecast);
} // namespace texts

} // namespace tessaro::forecast
