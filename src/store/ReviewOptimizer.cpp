#include "ReviewOptimizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>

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

/// A question's first grade and its first answer on a later day, if it has one.
struct FirstInterval {
    int grade = 0;
    int days = 0;
    bool right = false;
};
std::optional<FirstInterval> firstIntervalOf(const ReviewSequence& seq) {
    for (std::size_t i = 1; i < seq.size(); ++i)
        if (seq[i].days > 0)
            return FirstInterval{seq[0].grade, seq[i].days, seq[i].grade > 1};
    return std::nullopt;
}

/// The share of right answers a number of days after the first answer, per first grade.
struct IntervalGroup {
    std::int64_t count = 0;
    std::int64_t right = 0;
};
using IntervalGroups = std::array<std::map<int, IntervalGroup>, 4>;

/// Drops the rarest intervals after each first grade, together no more than a twentieth of
/// that grade's questions (or 20 of them), and intervals over 100 days after a first grade
/// below "easy": stray intervals that a forgetting curve fitted through so few points would
/// follow too closely. Returns the (grade, days) pairs dropped.
std::set<std::pair<int, int>> rareIntervals(const IntervalGroups& groups) {
    std::set<std::pair<int, int>> dropped;
    for (int grade = 1; grade <= 4; ++grade) {
        const auto& byDays = groups[grade - 1];
        std::vector<std::pair<int, std::int64_t>> order; // days, count
        std::int64_t total = 0;
        for (const auto& [days, g] : byDays) {
            order.push_back({days, g.count});
            total += g.count;
        }
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second < b.second : a.first > b.first;
        });
        const std::int64_t budget = std::max<std::int64_t>(total / 20, 20);
        std::int64_t removed = 0;
        for (const auto& [days, count] : order) {
            if (removed + count >= budget) {
                if (grade != 4 && days > 100)
                    dropped.insert({grade, days});
            } else {
                removed += count;
                dropped.insert({grade, days});
            }
        }
    }
    return dropped;
}

IntervalGroups intervalGroupsOf(const std::vector<ReviewSequence>& sequences) {
    IntervalGroups groups;
    for (const auto& seq : sequences)
        if (const auto first = firstIntervalOf(seq);
            first && first->grade >= 1 && first->grade <= 4) {
            IntervalGroup& g = groups[first->grade - 1][first->days];
            ++g.count;
            g.right += first->right;
        }
    return groups;
}

/// The stability after a first `grade` that best explains the share of right answers after
/// each interval: the forgetting curve of the default decay fitted by weighted log loss, each
/// interval's share pulled towards the learner's overall share as if by one more answer, plus
/// |S - default| / 16 so that a handful of answers cannot carry S far from the default.
double fittedInitialStability(const std::map<int, IntervalGroup>& byDays, double averageRecall,
                              double defaultStability) {
    const Model<double> model(kDefaultParameters);
    const auto lossAt = [&](double s) {
        double loss = std::abs(s - defaultStability) / 16;
        for (const auto& [days, g] : byDays) {
            const double n = static_cast<double>(g.count);
            const double y = (static_cast<double>(g.right) + averageRecall) / (n + 1);
            const double p = clampProbability(model.recall(days, s));
            loss -= n * (y * std::log(p) + (1 - y) * std::log(1 - p));
        }
        return loss;
    };
    // Golden-section search on log S over the bounds of w0..w3.
    double lo = std::log(kMinInitialStability), hi = std::log(kParameterBounds[0][1]);
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    double fa = lossAt(std::exp(a)), fb = lossAt(std::exp(b));
    for (int k = 0; k < 80; ++k) {
        if (fa < fb) {
            hi = b, b = a, fb = fa, a = hi - g * (hi - lo), fa = lossAt(std::exp(a));
        } else {
            lo = a, a = b, fa = fb, b = lo + g * (hi - lo), fb = lossAt(std::exp(b));
        }
    }
    return std::exp((lo + hi) / 2);
}

/// Fills in the initial stabilities of the grades nobody gave from those that were given,
/// after the relation the defaults keep between neighbouring grades:
///   S(hard) = S(again)^a S(good)^(1 - a),  S(good) = S(hard)^(1 - b) S(easy)^b,
/// with a = 0.41 and b = 0.54, taken in logarithms as two linear equations.
std::array<double, 4> filledIn(const std::array<std::optional<double>, 4>& known) {
    constexpr double a = 0.41, b = 0.54;
    std::array<double, 4> defaults{};
    for (int i = 0; i < 4; ++i)
        defaults[i] = kDefaultParameters[i];
    int given = 0;
    for (const auto& s : known)
        given += s.has_value();
    if (given == 0)
        return defaults;
    std::array<double, 4> out{};
    if (given == 1) {
        // One grade only: the defaults scaled to it.
        for (int i = 0; i < 4; ++i)
            if (known[i])
                for (int j = 0; j < 4; ++j)
                    out[j] = defaults[j] * *known[i] / defaults[i];
        return out;
    }
    // In logarithms l1..l4:  a l1 - l2 + (1 - a) l3 = 0   and   (1 - b) l2 - l3 + b l4 = 0.
    const std::array<std::array<double, 4>, 2> equations{{{a, -1, 1 - a, 0}, {0, 1 - b, -1, b}}};
    std::array<double, 4> l{};
    std::vector<int> unknown;
    for (int i = 0; i < 4; ++i) {
        if (known[i])
            l[i] = std::log(*known[i]);
        else
            unknown.push_back(i);
    }
    const auto rest = [&](int e) {
        double sum = 0;
        for (int i = 0; i < 4; ++i)
            if (known[i])
                sum += equations[e][i] * l[i];
        return -sum;
    };
    if (unknown.size() == 1) {
        // The equation that holds the missing grade: the first for again/hard, else the second.
        const int u = unknown[0];
        const int e = u <= 1 ? 0 : 1;
        l[u] = rest(e) / equations[e][u];
    } else if (unknown.size() == 2) {
        const int u = unknown[0], v = unknown[1];
        const double a11 = equations[0][u], a12 = equations[0][v];
        const double a21 = equations[1][u], a22 = equations[1][v];
        const double det = a11 * a22 - a12 * a21;
        const double r1 = rest(0), r2 = rest(1);
        l[u] = (r1 * a22 - a12 * r2) / det;
        l[v] = (a11 * r2 - a21 * r1) / det;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = std::exp(l[i]);
    return out;
}

/// The initial stabilities of the first answers of the kept sequences.
std::array<double, 4> initialStabilities(const IntervalGroups& groups,
                                         const std::set<std::pair<int, int>>& dropped,
                                         double averageRecall) {
    std::array<std::optional<double>, 4> fitted;
    std::array<std::int64_t, 4> counts{};
    for (int grade = 1; grade <= 4; ++grade) {
        std::map<int, IntervalGroup> kept;
        for (const auto& [days, g] : groups[grade - 1])
            if (!dropped.count({grade, days})) {
                kept.emplace(days, g);
                counts[grade - 1] += g.count;
            }
        if (!kept.empty())
            fitted[grade - 1] =
                fittedInitialStability(kept, averageRecall, kDefaultParameters[grade - 1]);
    }
    // A better first grade never starts weaker: where two disagree, the grade with more
    // answers behind it decides for both.
    constexpr std::array<std::pair<int, int>, 6> pairs{
        {{0, 1}, {1, 2}, {2, 3}, {0, 2}, {1, 3}, {0, 3}}};
    for (const auto& [lower, higher] : pairs)
        if (fitted[lower] && fitted[higher] && *fitted[lower] > *fitted[higher]) {
            if (counts[lower] > counts[higher])
                fitted[higher] = fitted[lower];
            else
                fitted[lower] = fitted[higher];
        }
    std::array<double, 4> out = filledIn(fitted);
    for (double& s : out)
        s = std::clamp(s, kMinInitialStability, kParameterBounds[0][1]);
    return out;
}

double averageRecallOf(const std::vector<ReviewSequence>& sequences) {
    std::int64_t n = 0, right = 0;
    for (const auto& seq : sequences)
        for (std::size_t i = 1; i < seq.size(); ++i)
            if (seq[i].days > 0) {
                ++n;
                right += seq[i].grade > 1;
            }
    return n > 0 ? static_cast<double>(right) / static_cast<double>(n) : 0.9;
}

/// The parameters within their bounds, the initial stabilities at no less than the model's floor
/// for them (kMinInitialStability): below it they change nothing here, and a fit that let them
/// drift there would hand on parameters that mean something else to any other reader of them.
Parameters keptInRange(Parameters w) {
    w = clamped(w);
    for (int i = 0; i < 4; ++i)
        w[i] = std::max(w[i], kMinInitialStability);
    return w;
}

/// Roughly how far each parameter lies from its default across many learners' fits: the
/// scale of the penalty that holds a fit near its starting point when the data are few.
constexpr std::array<double, kParameterCount> kParameterSpread{
    6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,  0.12, 0.39, 0.18, 0.33,
    0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27};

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

std::array<double, 4> pretrainedInitialStabilities(const std::vector<ReviewSequence>& sequences) {
    const IntervalGroups groups = intervalGroupsOf(sequences);
    return initialStabilities(groups, rareIntervals(groups), averageRecallOf(sequences));
}

FitOutcome fit(const std::vector<ReviewSequence>& sequences,
               const std::function<bool(double)>& progress) {
    FitOutcome out;
    for (const auto& seq : sequences)
        out.predictions += predictionsIn(seq);
    if (out.predictions < kMinimumPredictions)
        return out;

    // The questions whose first interval is one of the rare ones take no part in the fit.
    const IntervalGroups groups = intervalGroupsOf(sequences);
    const auto dropped = rareIntervals(groups);
    std::vector<std::size_t> useful;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const auto first = firstIntervalOf(sequences[i]);
        if (!first || dropped.count({first->grade, first->days}))
            continue;
        useful.push_back(i);
        total += predictionsIn(sequences[i]);
    }
    if (total == 0)
        return out;

    Parameters w = kDefaultParameters;
    const auto s0 = initialStabilities(groups, dropped, averageRecallOf(sequences));
    std::copy(s0.begin(), s0.end(), w.begin());
    const Parameters start = w;

    constexpr int kEpochs = 5;
    constexpr std::int64_t kBatch = 512;
    constexpr double kRate = 0.04, kBeta1 = 0.9, kBeta2 = 0.999, kAdamEps = 1e-8;
    const std::int64_t batchesPerEpoch = std::max<std::int64_t>(1, total / kBatch);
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
                // The mean log loss of the batch, plus the batch's share of the penalty
                // Σ ((w - start) / spread)², which over a pass adds up to the penalty once.
                const double pull = 2 * (w[i] - start[i]) /
                                    (kParameterSpread[i] * kParameterSpread[i]) /
                                    static_cast<double>(total);
                const double g = loss.d[i] / static_cast<double>(count) + pull;
                if (!std::isfinite(g))
                    continue;
                m[i] = kBeta1 * m[i] + (1 - kBeta1) * g;
                v[i] = kBeta2 * v[i] + (1 - kBeta2) * g * g;
                const double mh = m[i] / (1 - std::pow(kBeta1, static_cast<double>(step)));
                const double vh = v[i] / (1 - std::pow(kBeta2, static_cast<double>(step)));
                w[i] -= rate * mh / (std::sqrt(vh) + kAdamEps);
            }
            w = keptInRange(w);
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
