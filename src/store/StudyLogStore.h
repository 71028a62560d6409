#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class DataModule;

/// The daily study log, tab_rz: the only code that names that table.
class StudyLogStore {
public:
    explicit StudyLogStore(DataModule& module) : m_module(module) {}

    /// One answer counted in a day's row, which is created on the day's first answer. The
    /// flags are those of the answer event: a question first answered that day, a wrong
    /// answer, and the change of a question from right to wrong (+1) or back (-1).
    void logAnswer(std::string_view day, bool firstToday, bool wrong, int wrongQuestionDelta);

    /// Adds seconds to a day's study time and refreshes its rate; a day without a row
    /// (nothing answered yet) gets one with no answers. A stored time that cannot be read
    /// counts as nothing.
    void addStudyTime(std::string_view day, long long seconds);

    /// A day's answers (A2) and study time text (D1); nothing when the day has no row.
    struct Day {
        long long answers = 0;
        std::optional<std::string> studyTime;
    };
    std::optional<Day> day(std::string_view day);

    /// One logged day as the log window lists it.
    struct LogDay {
        std::string day;                      ///< A1, "YYYY-MM-DD"
        int questions = 0;                    ///< B1 做过题数
        int wrongQuestions = 0;               ///< B2 做错题数
        int answers = 0;                      ///< A2 做过道次
        int wrongAnswers = 0;                 ///< A3 做错道次
        std::optional<std::string> studyTime; ///< D1 总用时, none until a window closed that day
        std::string rate;                     ///< A4 平均成绩
    };
    /// Every logged day, newest first.
    std::vector<LogDay> daysNewestFirst();

    /// Answers and wrong answers over every logged day.
    struct Totals {
        std::int64_t answers = 0;
        std::int64_t wrongAnswers = 0;
    };
    Totals totals();

private:
    DataModule& m_module;
};

} // namespace tessaro::store
