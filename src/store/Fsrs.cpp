#include "Fsrs.h"

namespace tessaro::store::fsrs {

bool valid(const Parameters& w) {
    for (int i = 0; i < kParameterCount; ++i)
        if (!(w[i] >= kParameterBounds[i][0] && w[i] <= kParameterBounds[i][1]))
            return false;
    return true;
}

Parameters clamped(Parameters w) {
    for (int i = 0; i < kParameterCount; ++i)
        w[i] = std::isnan(w[i]) ? kDefaultParameters[i]
                                : std::clamp(w[i], kParameterBounds[i][0], kParameterBounds[i][1]);
    return w;
}

int Scheduler::interval(double stability) const {
    const double days = stability / factor() * (std::pow(m_retention, -1.0 / w[20]) - 1.0);
    const double rounded = std::round(days);
    if (!(rounded >= 1))
        return 1;
    return rounded > m_maximumInterval ? m_maximumInterval : static_cast<int>(rounded);
}

Memory fromSm2(const Parameters& w, double ease, double interval, double sm2Retention) {
    const Model<double> model(w);
    const double stability = std::max(interval, kMinStability) * model.factor() /
                             (std::pow(sm2Retention, -1.0 / w[20]) - 1.0);
    const double difficulty = 11.0 - (ease - 1.0) / (std::exp(w[8]) * std::pow(stability, -w[9]) *
                                                     std::expm1((1.0 - sm2Retention) * w[10]));
    return {stability, std::clamp(difficulty, 1.0, 10.0)};
}

} // namespace tessaro::store::fsrs
