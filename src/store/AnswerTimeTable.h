#pragma once

#include <vector>

namespace tessaro::store {

/// The answer gauge's timer interval (ms) per question type of one paper kind, in the order of
/// the kind's type table. 100 ticks of the gauge span a type's answer time.
struct AnswerTimeTable {
    static constexpr int kDefaultInterval = 600;

    std::vector<int> typeCodes;
    std::vector<int> intervals;

    /// The interval of a question type; kDefaultInterval when the type has no row.
    int intervalFor(int typeCode) const;
};

} // namespace tessaro::store
