#include "ReviewOptimizer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace tessaro::store::fsrs {

namespace {

/// A number with its derivatives by the 21 parameters (forward-mode differentiation).
struct Dual {
    double v = 0;
    std::array<double, kParameterCount> d{};
    Dual() = default;
    Dual(double value) : v(value) {} // NOLINT: constants mix freely with parameters
};

Dual operator+(const Dual& a, const Dual& b) {
    Dual r(a.v + b.v);
    for (int i = 0; i < kParameterCount; ++i)
        r.d[i] = a.d[i] + b.d[i];
    return r;
}
Dual operator-(const Dual& a, const Dual& b) {
    Dual r(a.v - b.v);
    for (int i = 0; i < kParameterCount; ++i)
        r.d[i] = a.d[i] - b.d[i];
    return r;
}
Dual operator*(const Dual& a, const Dual& b) {
    Dual r(a.v * b.v);
    for (int i = 0; i < kParameterCount; ++i)
        r.d[i] = a.d[i] * b.v + a.v * b.d[i];
    return r;
}
Dual operator/(const Dual& a, const Dual& b) {
    Dual r(a.v / b.v);
    const double inv = 1.0 / b.v;
    for (int i = 0; i < kParameterCount; ++i)
        r.d[i] = (a.d[i] - r.v * b.d[i]) * inv;
    return r;
}
Dual exp(const Dual& a) {
    Dual r(std::exp(a.v));
    for (int i = 0; i < kParameterCount; ++i)
        r.d[i] = a.d[i] * r.v;
    return r;
}
Dual log(const Dual& a) {
    Dual r(std::log(a.v));
    const double inv = 1.0 / a.v;
    for (int i = 0; i < kParameterCount; ++i)
        r.d[i] = a.d[i] * inv;
    return r;
}
Dual pow(const Dual& a, const Dual& b) {
    const double la = std::log(a.v);
    Dual r(std::pow(a.v, b.v));
    for (int i = 0; i < kParameterCount; ++i)
        r.d[i] = r.v * (b.d[i] * la + b.v * a.d[i] / a.v);
    return r;
}

constexpr double kEpsilon = 1e-7;

double clampProbability(double p) {
    return std::clamp(p, kEpsilon, 1 - kEpsilon);
}

/// The log loss of the predictions of one sequence, with its gradient; adds to the totals.
void sequenceLoss(const Model<Dual>& model, const ReviewSequence& seq, Dual& loss,
                  std::int64_t& count) {
    std::optional<MemoryOf<Dual>> memory;
    for (const Review& r : seq) {
        if (memory && r.days > 0) {
            Dual p = model.recall(r.days, memory->stability);
            p.v = clampProbability(p.v);
            loss = loss - (r.grade > 1 ? log(p) : log(Dual(1.0) - p));
            ++count;
        }
        memory = model.step(memory, r.days, r.grade);
    }
}

std::int64_t predictionsIn(const ReviewSequence& seq) {
    std::int64_t n = 0;
    for (std::size_t i = 1; i < seq.size(); ++i)
        n += seq[i].days > 0;
    return n;
}

/// Stage 1: w0..w3 from the second answers after each first grade.
void pretrainInitialStabilities(const std::vector<ReviewSequence>& sequences, Parameters& w) {
    for (int grade = 1; grade <= 4; ++grade) {
        std::vector<std::pair<int, int>> items; // days, right
        for (const auto& seq : sequences)
            if (seq.size() >= 2 && seq[0].grade == grade && seq[1].days > 0)
                items.push_back({seq[1].days, seq[1].grade > 1 ? 1 : 0});
        if (items.size() < 8)
            continue;
        const Model<double> model(w);
        const auto lossAt = [&](double logS) {
            const double s = std::exp(logS);
            double loss = 0;
            for (const auto& [days, right] : items) {
                const double p = clampProbability(model.recall(days, s));
                loss -= right ? std::log(p) : std::log(1 - p);
            }
            return loss;
        };
        // Golden-section search on log S over the bounds of w0..w3.
        double lo = std::log(kMinInitialStability), hi = std::log(kParameterBounds[0][1]);
        const double g = (std::sqrt(5.0) - 1) / 2;
        double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        double fa = lossAt(a), fb = lossAt(b);
        for (int k = 0; k < 60; ++k) {
            if (fa < fb) {
                hi = b, b = a, fb = fa, a = hi - g * (hi - lo), fa = lossAt(a);
            } else {
                lo = a, a = b, fa = fb, b = lo + g * (hi - lo), fb = lossAt(b);
            }
        }
        w[grade - 1] = std::exp((lo + hi) / 2);
    }
    // The initial stabilities keep their order: a better first grade never starts weaker.
    for (int i = 1; i < 4; ++i)
        w[i] = std::max(w[i], w[i - 1]);
}

} // namespace

Metrics metricsOf(const std::vector<double>& predictions, const std::vector<int>& outcomes) {
    Metrics m;
    const std::size_t n = predictions.size();
    m.predictions = static_cast<std::int64_t>(n);
    if (n == 0)
        return m;
    double loss = 0;
    std::array<double, 20> sumP{}, sumY{}, count{};
    for (std::size_t i = 0; i < n; ++i) {
        const double p = clampProbability(predictions[i]);
        loss -= outcomes[i] ? std::log(p) : std::log(1 - p);
        const auto bin = std::min<std::size_t>(19, static_cast<std::size_t>(p * 20));
        sumP[bin] += p;
        sumY[bin] += outcomes[i];
        count[bin] += 1;
    }
    m.logLoss = loss / static_cast<double>(n);
    double squares = 0;
    for (std::size_t b = 0; b < 20; ++b)
        if (count[b] > 0)
            squares += (sumP[b] - sumY[b]) * (sumP[b] - sumY[b]) / count[b];
    m.rmseBins = std::sqrt(squares / static_cast<double>(n));
    // AUC by ranks (ties share their mean rank).
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return predictions[a] < predictions[b]; });
    double rankSum = 0, positives = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && predictions[order[j]] == predictions[order[i]])
            ++j;
        const double rank = (static_cast<double>(i + j) + 1) / 2;
        for (std::size_t k = i; k < j; ++k)
            if (outcomes[order[k]]) {
                rankSum += rank;
                positives += 1;
            }
        i = j;
    }
    const double negatives = static_cast<double>(n) - positives;
    m.auc = positives > 0 && negatives > 0
                ? (rankSum - positives * (positives + 1) / 2) / (positives * negatives)
                : 0.5;
    return m;
}

Metrics evaluate(const Parameters& w, const std::vector<ReviewSequence>& sequences) {
    const Model<double> model(w);
    std::vector<double> predictions;
    std::vector<int> outcomes;
    for (const auto& seq : sequences) {
        std::optional<Memory> memory;
        for (const Review& r : seq) {
            if (memory && r.days > 0) {
                predictions.push_back(model.recall(r.days, memory->stability));
                outcomes.push_back(r.grade > 1 ? 1 : 0);
            }
            memory = model.step(memory, r.days, r.grade);
        }
    }
    return metricsOf(predictions, outcomes);
}

FitOutcome fit(const std::vector<ReviewSequence>& sequences,
               const std::function<bool(double)>& progress) {
    FitOutcome out;
    std::vector<std::size_t> useful;
    for (std::size_t i = 0; i < sequences.size(); ++i)
        if (const auto n = predictionsIn(sequences[i]); n > 0) {
            useful.push_back(i);
            out.predictions += n;
        }
    if (out.predictions < kMinimumPredictions)
        return out;

    Parameters w = kDefaultParameters;
    pretrainInitialStabilities(sequences, w);

    constexpr int kEpochs = 5;
    constexpr std::int64_t kBatch = 512;
    constexpr double kRate = 0.04, kBeta1 = 0.9, kBeta2 = 0.999, kAdamEps = 1e-8;
    const std::int64_t batchesPerEpoch = std::max<std::int64_t>(1, out.predictions / kBatch);
    const std::int64_t totalSteps = batchesPerEpoch * kEpochs;
    std::array<double, kParameterCount> m{}, v{};
    std::int64_t step = 0;
    std::mt19937 random(20260527);

    for (int epoch = 0; epoch < kEpochs; ++epoch) {
        std::shuffle(useful.begin(), useful.end(), random);
        std::size_t next = 0;
        while (next < useful.size()) {
            std::array<Dual, kParameterCount> wd;
            for (int i = 0; i < kParameterCount; ++i) {
                wd[i] = Dual(w[i]);
                wd[i].d[i] = 1;
            }
            const Model<Dual> model(wd);
            Dual loss;
            std::int64_t count = 0;
            while (next < useful.size() && count < kBatch)
                sequenceLoss(model, sequences[useful[next++]], loss, count);
            if (count == 0)
                continue;
            ++step;
            const double rate =
                kRate * 0.5 *
                (1 + std::cos(M_PI * std::min<double>(1.0, static_cast<double>(step - 1) /
                                                               static_cast<double>(totalSteps))));
            for (int i = 0; i < kParameterCount; ++i) {
                const double g = loss.d[i] / static_cast<double>(count);
                if (!std::isfinite(g))
                    continue;
                m[i] = kBeta1 * m[i] + (1 - kBeta1) * g;
                v[i] = kBeta2 * v[i] + (1 - kBeta2) * g * g;
                const double mh = m[i] / (1 - std::pow(kBeta1, static_cast<double>(step)));
                const double vh = v[i] / (1 - std::pow(kBeta2, static_cast<double>(step)));
                w[i] -= rate * mh / (std::sqrt(vh) + kAdamEps);
            }
            w = clamped(w);
            if (progress && !progress(std::min(1.0, static_cast<double>(step) /
                                                        static_cast<double>(totalSteps))))
                return {kDefaultParameters, false, out.predictions};
        }
    }
    out.parameters = w;
    out.fitted = true;
    return out;
}

} // namespace tessaro::store::fsrs
