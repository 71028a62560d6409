#pragma once

#include <vector>

namespace tessaro::forecast {

/// The distribution of a paper's score over whole marks 0, 1, 2, ...: exact sums of the
/// marks of independent draws (each draw a beta-binomial count of right answers times its
/// marks per question).
class ScoreDistribution {
public:
    /// Certainly 0 marks.
    ScoreDistribution() : m_pmf{1.0} {}

    /// `questions` answers right with an accuracy that is itself Beta(alpha, beta), each worth
    /// `marksEach`: the beta-binomial count times the marks.
    static ScoreDistribution betaBinomial(int questions, double alpha, double beta, int marksEach);

    /// The distribution of the sum of this score and an independent other one.
    ScoreDistribution plus(const ScoreDistribution& other) const;

    double mean() const;
    double variance() const;
    /// The smallest score s with P(score ≤ s) ≥ q.
    int quantile(double q) const;
    /// P(score ≥ marks).
    double probabilityAtLeast(double marks) const;
    int maximum() const { return static_cast<int>(m_pmf.size()) - 1; }
    double probabilityOf(int marks) const;

private:
    explicit ScoreDistribution(std::vector<double> pmf) : m_pmf(std::move(pmf)) {}

    std::vector<double> m_pmf;
};

} // namespace tessaro::forecast
