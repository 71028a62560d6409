#pragma once

#include "store/StudyLogStore.h"

#include <string>

namespace tessaro::planning {

/// The three totals of the log window as they are shown.
struct LogSummary {
    std::string answers;      ///< 已做习题（道次）
    std::string wrongAnswers; ///< 做错习题（道次）
    std::string rate;         ///< 综合成绩: "%2.2f", or "0" when nothing was answered
};

LogSummary summarize(const store::StudyLogStore::Totals& totals);

} // namespace tessaro::planning
