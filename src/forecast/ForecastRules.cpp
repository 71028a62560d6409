#include "ForecastRules.h"

#include <algorithm>
#include <cmath>

namespace tessaro::forecast {

double decayWeight(double daysAgo) {
    return std::pow(0.5, std::max(0.0, daysAgo) / rules::kHalfLifeDays);
}

double observedValue(bool right, bool onWrongList) {
    if (!right)
        return 0.0;
    return onWrongList ? 0.5 : 1.0;
}

} // namespace tessaro::forecast
