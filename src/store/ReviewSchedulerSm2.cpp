#include "ReviewSchedulerSm2.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tessaro::store {

Sm2State Sm2Scheduler::fresh() const {
    Sm2State state;
    state.ease = m_p.initialEase;
    return state;
}

Sm2State Sm2Scheduler::next(const Sm2State& before, bool right, const std::string& today) const {
    Sm2State after = before;
    const int grade = right ? m_p.rightGrade : m_p.wrongGrade;
    if (right) {
        if (before.repetitions == 0)
            after.interval = m_p.firstInterval;
        else if (before.repetitions == 1)
            after.interval = m_p.secondInterval;
        else
            after.interval = static_cast<int>(std::lround(before.interval * before.ease));
        after.interval = std::clamp(after.interval, 1, m_p.maximumInterval);
        after.repetitions = before.repetitions + 1;
    } else {
        after.interval = 1;
        after.repetitions = 0;
        after.lapses = before.lapses + 1;
    }
    const int miss = 5 - grade;
    after.ease = std::max(m_p.minimumEase, before.ease + (0.1 - miss * (0.08 + miss * 0.02)));
    after.lastDay = today;
    after.due = addDays(today, after.interval);
    return after;
}

} // namespace tessaro::store
