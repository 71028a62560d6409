#pragma once

#include "QuestionStore.h"
#include "ReviewLogStore.h"
#include "ReviewOptimizer.h"
#include "ReviewScheduler.h"
#include "ReviewSchedulerSm2.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class Database;
class DataModule;

/// The review schedule, tab_review: one row per question ever answered, with its memory state,
/// its due day and the state it started from before the review log began (its seed: converted
/// from the SM-2 schedule of an earlier bank, or worked out from the question's answer history).
/// A row's state is always its seed moved on by the question's answers in the review log, under
/// the parameters in use. The only code that names the table and the schedule's settings.
class ReviewStore {
public:
    /// The table's name, for the checks that treat it as one of the large per-question tables.
    static constexpr const char* kTableName = "tab_review";

    explicit ReviewStore(DataModule& module) : m_module(module) {}

    /// Layout version 2: the SM-2 schedule, filled from the answers the bank already holds, as
    /// of `today`: questions still wrong (E4 < 0) are due the day after their last answer,
    /// today at the latest; the others as after one right answer (two, when answered more than
    /// once) on the day of their last answer.
    static void createSm2Schedule(Database& db, const std::string& today,
                                  const Sm2Parameters& parameters);
    /// Layout version 3: replaces the SM-2 schedule by memory states. Each SM-2 state becomes
    /// its question's seed by the published conversion (fsrs::fromSm2); the due days stay.
    static void convertToMemoryStates(Database& db);

    /// The settings the schedule is computed with (defaults for what the bank does not hold).
    static ReviewSettings settings(Database& db);
    /// Stores the desired retention and the longest interval, and moves every due day to
    /// follow from them. No transaction of its own.
    static void saveRetention(Database& db, double retention, int maximumInterval);
    /// Puts fitted parameters in use, keeping the ones before them for undoFit, notes the size
    /// of the log they were fitted to, and replays every state under them. No transaction of
    /// its own.
    static void saveFit(Database& db, const fsrs::Parameters& parameters);
    /// The parameters in use before the last fit; nothing when there was no fit.
    static std::optional<fsrs::Parameters> previousParameters(Database& db);
    /// Puts the parameters before the last fit back in use and replays every state. False when
    /// there is nothing to undo.
    static bool undoFit(Database& db);
    /// How many answers the log held at the last fit (0 before any).
    static std::int64_t reviewsAtFit(Database& db);

    /// The log's answers as sequences per question, for fitting: each question's first logged
    /// answer starts its sequence, later ones carry the days since the one before.
    static std::vector<fsrs::ReviewSequence> logSequences(Database& db);

    /// Every question's state as its seed and its answers in the log give it under `settings`.
    static std::map<std::string, ReviewState> replay(Database& db, const ReviewSettings& settings);

    /// The schedule of a question; nothing while it has none.
    std::optional<ReviewState> state(std::string_view id);
    /// Records an answer of `grade` given now: appends it to the review log and moves the
    /// question's state on, starting from its answer history when it has no state yet. Call
    /// before the question's own row takes the answer. No transaction of its own.
    void record(const std::string& id, int grade, ReviewSource source, std::int64_t durationMs);

    /// How many questions, voided ones aside, are due on `today` or earlier.
    std::int64_t dueCount(const std::string& today);
    /// The questions due on `day` or earlier, voided ones aside, most overdue first.
    static QuestionListQuery dueList(const std::string& day);
    /// Every question's state, voided ones aside, for the statistics and the forecast.
    static std::map<std::string, ReviewState> states(Database& db);

    /// What is wrong with a schedule row: the question id and the problem.
    struct Finding {
        std::string id;
        std::string message;
    };
    /// Rows naming no question, values the scheduler never writes, states that differ from a
    /// replay of the log, and questions whose answers in the log differ from their answer
    /// counter. Nothing for a bank of version 1, which has no schedule yet.
    static std::vector<Finding> check(Database& db);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
