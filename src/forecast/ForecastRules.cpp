#include "ForecastRules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tessaro::forecast {

double decayWeight(double daysAgo) {
    return std::pow(0.5, std::max(0.0, daysAgo) / rules::kHalfLifeDays);
}

double observedValue(bool right, bool onWrongList) {
    if (!right)
        return 0.0;
    return onWrongList ? 0.5 : 1.0;
}

namespace {

bool readIso(const std::string& text, std::chrono::sys_days* out) {
    int y = 0;
    unsigned m = 0, d = 0;
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3)
        return false;
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m},
                                           std::chrono::day{d}};
    if (!date.ok())
        return false;
    *out = std::chrono::sys_days{date};
    return true;
}

} // namespace

std::optional<int> daysBetweenIso(const std::string& from, const std::string& to) {
    std::chrono::sys_days a, b;
    if (!readIso(from, &a) || !readIso(to, &b))
        return std::nullopt;
    return static_cast<int>((b - a).count());
}

} // namespace tessaro::forecast
