#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

/// The memory model behind the review schedule: FSRS-6, the free spaced-repetition scheduler
/// (J. Ye and the open-spaced-repetition project), in its sixth version with 21 parameters.
///
/// A question's memory has a stability S (days until the recall probability falls to 90 %) and
/// a difficulty D in [1, 10]. Grades are 1 again (wrong), 2 hard, 3 good (right), 4 easy; this
/// program gives 1 and 3. With w = w0..w20, decay c = w20 and factor F = 0.9^(-1/c) - 1:
///
///   recall after t days    R(t, S) = (1 + F t / S)^(-c)
///   interval for retention I(r, S) = S / F (r^(-1/c) - 1), rounded, in [1, maximum interval]
///   first answer           S0(G) = max(w[G-1], 0.1)
///                          D0(G) = w4 - e^(w5 (G - 1)) + 1, clamped to [1, 10]
///   difficulty after G     D' = w7 D0(4) + (1 - w7) (D + dD (10 - D) / 9), dD = -w6 (G - 3),
///                          clamped to [1, 10] (D0(4) unclamped: mean reversion towards "easy")
///   right on a later day   S' = S (1 + e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1) h b),
///                          h = w15 for hard, b = w16 for easy, else 1
///   wrong on a later day   S' = min(S / e^(w17 w18), w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)))
///   again the same day     S' = S e^(w17 (G - 3 + w18)) S^-w19, never below S for G >= 2
///                          (the short-term rule)
///
/// Stabilities stay in [0.001, 36500] days. Same-day "hard": both reference implementations
/// (the scheduler and the optimiser's library) floor the same-day stability at S for every
/// grade from hard up, and so does this one; the reference table pins it.
///
/// The formulas are templates over the number type so that the optimiser runs the very same
/// code on numbers that carry their gradient (see ReviewOptimizer.h).
namespace tessaro::store::fsrs {

inline constexpr int kParameterCount = 21;
using Parameters = std::array<double, kParameterCount>;

/// The parameters FSRS-6 starts from before it has been fitted to a learner.
inline constexpr Parameters kDefaultParameters{
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

/// The range each parameter is kept in while fitting, as the reference optimiser keeps it.
inline constexpr std::array<std::array<double, 2>, kParameterCount> kParameterBounds{{
    {0.001, 100},  {0.001, 100},  {0.001, 100}, {0.001, 100}, {1, 10},      {0.001, 4},
    {0.001, 4},    {0.001, 0.75}, {0, 4.5},     {0, 0.8},     {0.001, 3.5}, {0.001, 5},
    {0.001, 0.25}, {0.001, 0.9},  {0, 4},       {0, 1},       {1, 6},       {0, 2},
    {0, 2},        {0, 0.8},      {0.1, 0.8},
}};

inline constexpr double kMinStability = 0.001;
inline constexpr double kMaxStability = 36500;
inline constexpr double kMinInitialStability = 0.1;

/// True when every parameter is a number inside its bounds.
bool valid(const Parameters& w);
/// The parameters moved into their bounds.
Parameters clamped(Parameters w);

template <class T> struct MemoryOf {
    T stability;
    T difficulty;
};
using Memory = MemoryOf<double>;

namespace detail {
using std::exp;
using std::log;
using std::pow;

inline double value(double x) {
    return x;
}
template <class T> auto value(const T& x) -> decltype(x.v) {
    return x.v;
}
template <class T> T clampTo(const T& x, double lo, double hi) {
    if (value(x) < lo)
        return T(lo);
    if (value(x) > hi)
        return T(hi);
    return x;
}
template <class T> T minOf(const T& a, const T& b) {
    return value(b) < value(a) ? b : a;
}
template <class T> T maxOf(const T& a, const T& b) {
    return value(a) < value(b) ? b : a;
}
} // namespace detail

/// The model over parameters of number type T (double, or a number carrying derivatives).
template <class T> class Model {
public:
    explicit Model(const std::array<T, kParameterCount>& w) : w(w) {}

    T decay() const { return w[20]; }
    T factor() const {
        using detail::pow;
        return pow(T(0.9), T(-1.0) / w[20]) - T(1.0);
    }
    /// R(t, S).
    T recall(double days, const T& stability) const {
        using detail::pow;
        return pow(T(1.0) + factor() * T(days) / stability, T(0.0) - w[20]);
    }
    T initialDifficulty(int grade) const {
        using detail::exp;
        return w[4] - exp(w[5] * T(grade - 1.0)) + T(1.0);
    }
    MemoryOf<T> first(int grade) const {
        return {detail::maxOf(w[grade - 1], T(kMinInitialStability)),
                detail::clampTo(initialDifficulty(grade), 1, 10)};
    }
    T nextDifficulty(const T& d, int grade) const {
        const T delta = T(0.0) - w[6] * T(grade - 3.0);
        const T damped = d + delta * (T(10.0) - d) / T(9.0);
        const T reverted = w[7] * initialDifficulty(4) + (T(1.0) - w[7]) * damped;
        return detail::clampTo(reverted, 1, 10);
    }
    /// The state after an answer of `grade` given `days` after the previous one.
    MemoryOf<T> next(const MemoryOf<T>& m, double days, int grade) const {
        using detail::exp;
        using detail::pow;
        const T& s = m.stability;
        const T& d = m.difficulty;
        T after;
        if (days <= 0) {
            after = s * exp(w[17] * (T(grade - 3.0) + w[18])) * pow(s, T(0.0) - w[19]);
            if (grade >= 2)
                after = detail::maxOf(after, s);
        } else {
            const T r = recall(days, s);
            if (grade == 1) {
                const T forgot = w[11] * pow(d, T(0.0) - w[12]) *
                                 (pow(s + T(1.0), w[13]) - T(1.0)) * exp((T(1.0) - r) * w[14]);
                after = detail::minOf(s / exp(w[17] * w[18]), forgot);
            } else {
                T gain = exp(w[8]) * (T(11.0) - d) * pow(s, T(0.0) - w[9]) *
                         (exp((T(1.0) - r) * w[10]) - T(1.0));
                if (grade == 2)
                    gain = gain * w[15];
                if (grade == 4)
                    gain = gain * w[16];
                after = s * (gain + T(1.0));
            }
        }
        return {detail::clampTo(after, kMinStability, kMaxStability), nextDifficulty(d, grade)};
    }
    /// The state after an answer, from no state at all for a question's first one.
    MemoryOf<T> step(const std::optional<MemoryOf<T>>& m, double days, int grade) const {
        return m ? next(*m, days, grade) : first(grade);
    }

    std::array<T, kParameterCount> w;
};

/// The plain model over doubles, with the interval rule of a desired retention.
class Scheduler : public Model<double> {
public:
    explicit Scheduler(const Parameters& w = kDefaultParameters, double retention = 0.9,
                       int maximumInterval = 365)
        : Model<double>(w), m_retention(retention), m_maximumInterval(maximumInterval) {}
    double retention() const { return m_retention; }
    int maximumInterval() const { return m_maximumInterval; }
    /// I(r, S): the days until the recall probability falls to the desired retention.
    int interval(double stability) const;

private:
    double m_retention;
    int m_maximumInterval;
};

/// The published conversion of an SM-2 ease factor and interval into a memory state: the
/// stability at which the SM-2 interval would have been scheduled for `sm2Retention`, and the
/// difficulty at which a right answer at that recall probability grows the stability by the
/// ease factor.
Memory fromSm2(const Parameters& w, double ease, double interval, double sm2Retention = 0.9);

} // namespace tessaro::store::fsrs
