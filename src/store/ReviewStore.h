#pragma once

#include "QuestionStore.h"
#include "ReviewScheduler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class Database;
class DataModule;

/// The review schedule, tab_review: one row per question ever answered, with its due day and
/// the scheduler's state. The only code that names the table.
class ReviewStore {
public:
    /// The table's name, for the checks that treat it as one of the large per-question tables.
    static constexpr const char* kTableName = "tab_review";

    explicit ReviewStore(DataModule& module) : m_module(module) {}

    /// Creates the table and its index on the due day.
    static void createTable(Database& db);
    /// Schedules every question the bank's history shows answered, as of `today`: questions
    /// still wrong (E4 < 0) are due the day after their last answer, today at the latest;
    /// the others as after one right answer (two, when answered more than once) on the day of
    /// their last answer.
    static void scheduleHistory(Database& db, const std::string& today,
                                const ReviewParameters& parameters);

    /// The schedule of a question; nothing while it has none.
    std::optional<ReviewState> state(std::string_view id);
    /// Writes the schedule of a question, adding its row when it has none.
    void save(std::string_view id, const ReviewState& state);

    /// How many questions, voided ones aside, are due on `today` or earlier.
    std::int64_t dueCount(const std::string& today);
    /// The questions due on `day` or earlier, voided ones aside, most overdue first.
    static QuestionListQuery dueList(const std::string& day);

    /// What is wrong with a schedule row: the question id and the problem.
    struct Finding {
        std::string id;
        std::string message;
    };
    /// Rows naming no question, and values the scheduler never writes. Nothing for a bank of
    /// version 1, which has no schedule yet.
    static std::vector<Finding> check(Database& db, const ReviewParameters& parameters);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
