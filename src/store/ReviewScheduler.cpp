#include "ReviewScheduler.h"

#include "IsoDays.h"

#include <algorithm>

namespace tessaro::store {

int ReviewScheduler::elapsedDays(const std::string& from, const std::string& to) {
    return std::max(0, daysBetween(from, to).value_or(0));
}

ReviewState ReviewScheduler::next(const ReviewState& before, int grade,
                                  const std::string& day) const {
    std::optional<fsrs::Memory> memory;
    if (!before.fresh())
        memory = before.memory();
    const int days = before.fresh() ? 0 : elapsedDays(before.lastDay, day);
    const fsrs::Memory after = m_model.step(memory, days, std::clamp(grade, 1, 4));
    // A clock set back never moves the last answer's day backwards.
    const std::string last = before.fresh() || day > before.lastDay ? day : before.lastDay;
    return {after.stability, after.difficulty, last,
            addDays(last, m_model.interval(after.stability))};
}

double ReviewScheduler::recall(const ReviewState& state, const std::string& day) const {
    if (state.fresh())
        return 0;
    return m_model.recall(elapsedDays(state.lastDay, day), state.stability);
}

} // namespace tessaro::store
