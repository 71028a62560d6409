#pragma once

#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {

/// One day of the study log as the log window lists it.
struct LogDay {
    std::string day;                      ///< A1, "YYYY-MM-DD"
    int questions = 0;                    ///< B1 做过题数
    int wrongQuestions = 0;               ///< B2 做错题数
    int answers = 0;                      ///< A2 做过道次
    int wrongAnswers = 0;                 ///< A3 做错道次
    std::optional<std::string> studyTime; ///< D1 总用时, none until a window closed that day
    std::string rate;                     ///< A4 平均成绩
};

/// Answers and wrong answers over every logged day.
struct LogTotals {
    std::int64_t answers = 0;
    std::int64_t wrongAnswers = 0;
};

/// Reads the daily study log tab_rz (the counters of the data module write it).
class StudyLogStore {
public:
    explicit StudyLogStore(Database& db) : m_db(db) {}

    /// Every logged day, newest first.
    std::vector<LogDay> daysNewestFirst();
    LogTotals totals();

private:
    Database& m_db;
};

} // namespace tessaro::store
