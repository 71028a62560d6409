#pragma once

#include <optional>
#include <string>
#include <string_view>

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
    /// (nothing answered) keeps no time. A stored time that cannot be read counts as nothing.
    void addStudyTime(std::string_view day, long long seconds);

    /// A day's answers (A2) and study time text (D1); nothing when the day has no row.
    struct Day {
        long long answers = 0;
        std::optional<std::string> studyTime;
    };
    std::optional<Day> day(std::string_view day);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
