#pragma once

#include "IsoDays.h"

#include <string>

namespace tessaro::store {

/// The parameters of the SM-2 review schedule that banks of layout version 2 were scheduled
/// with; the step to version 3 converts its states into memory states. The values are those of
/// SuperMemo-2 (SM-2, P. A. Woźniak, 1990): a new item starts at an ease factor of 2.5, its first
/// two intervals are 1 and 6 days, later ones grow by the ease factor, and no ease falls below 1.3.
struct Sm2Parameters {
    double initialEase = 2.5;
    double minimumEase = 1.3;
    int firstInterval = 1;  ///< days after the first right answer in a row
    int secondInterval = 6; ///< days after the second
    /// SM-2 grades answers 0..5; a right answer counts as 4 (right, with some effort), which
    /// keeps the ease, and a wrong one as 2 (wrong, the key recognised once seen), which lowers
    /// it by 0.32.
    int rightGrade = 4;
    int wrongGrade = 2;
    /// Our own cap, so that no question drifts beyond the examination year.
    int maximumInterval = 365;
};

/// The SM-2 review state of one question.
struct Sm2State {
    std::string due;     ///< ISO day the question is due again
    int interval = 0;    ///< days from the last review to the due day
    double ease = 2.5;   ///< SM-2 ease factor
    int repetitions = 0; ///< right answers in a row since the last wrong one
    int lapses = 0;      ///< wrong answers
    std::string lastDay; ///< ISO day of the last review
};

/// The SM-2 scheduler over right/wrong answers. A wrong answer makes the question due the next
/// day and restarts its run of repetitions; right answers push the due day out at intervals of
/// 1, 6 and then the previous interval times the ease factor (1, 6, 15, 38, 95, ... days at the
/// initial ease).
class Sm2Scheduler {
public:
    explicit Sm2Scheduler(Sm2Parameters parameters = {}) : m_p(parameters) {}
    const Sm2Parameters& parameters() const { return m_p; }

    /// The state of a question never reviewed before.
    Sm2State fresh() const;
    /// The state after an answer given on `today` (an ISO day).
    Sm2State next(const Sm2State& before, bool right, const std::string& today) const;

private:
    Sm2Parameters m_p;
};

} // namespace tessaro::store
