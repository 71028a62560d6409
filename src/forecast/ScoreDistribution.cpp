#include "ScoreDistribution.h"

#include <algorithm>
#include <cmath>

namespace tessaro::forecast {

namespace {

double logBeta(double a, double b) {
    return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
}

double logChoose(int n, int k) {
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

} // namespace

ScoreDistribution ScoreDistribution::betaBinomial(int questions, double alpha, double beta,
                                                  int marksEach) {
    if (questions <= 0 || marksEach <= 0)
        return {};
    std::vector<double> pmf(static_cast<std::size_t>(questions) * marksEach + 1, 0.0);
    const double base = logBeta(alpha, beta);
    for (int k = 0; k <= questions; ++k)
        pmf[static_cast<std::size_t>(k) * marksEach] =
            std::exp(logChoose(questions, k) + logBeta(k + alpha, questions - k + beta) - base);
    return ScoreDistribution(std::move(pmf));
}

ScoreDistribution ScoreDistribution::plus(const ScoreDistribution& other) const {
    std::vector<double> sum(m_pmf.size() + other.m_pmf.size() - 1, 0.0);
    for (std::size_t i = 0; i < m_pmf.size(); ++i) {
        if (m_pmf[i] == 0.0)
            continue;
        for (std::size_t j = 0; j < other.m_pmf.size(); ++j)
            sum[i + j] += m_pmf[i] * other.m_pmf[j];
    }
    return ScoreDistribution(std::move(sum));
}

double ScoreDistribution::mean() const {
    double mean = 0;
    for (std::size_t s = 0; s < m_pmf.size(); ++s)
        mean += static_cast<double>(s) * m_pmf[s];
    return mean;
}

double ScoreDistribution::variance() const {
    const double mu = mean();
    double variance = 0;
    for (std::size_t s = 0; s < m_pmf.size(); ++s)
        variance += (static_cast<double>(s) - mu) * (static_cast<double>(s) - mu) * m_pmf[s];
    return variance;
}

int ScoreDistribution::quantile(double q) const {
    double cumulative = 0;
    for (std::size_t s = 0; s < m_pmf.size(); ++s) {
        cumulative += m_pmf[s];
        // A little slack for rounding, so that a quantile falling exactly on a step is found.
        if (cumulative >= q - 1e-12)
            return static_cast<int>(s);
    }
    return maximum();
}

double ScoreDistribution::probabilityAtLeast(double marks) const {
    double p = 0;
    for (std::size_t s = 0; s < m_pmf.size(); ++s)
        if (static_cast<double>(s) >= marks)
            p += m_pmf[s];
    return std::min(1.0, p);
}

double ScoreDistribution::probabilityOf(int marks) const {
    return marks >= 0 && marks <= maximum() ? m_pmf[static_cast<std::size_t>(marks)] : 0.0;
}

} // namespace tessaro::forecast
