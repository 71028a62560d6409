#pragma once

#include "ReviewScheduler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tessaro::store {

class Database;
class DataModule;

/// One answer as the review log keeps it.
struct ReviewLogEntry {
    std::string id;              ///< the question
    std::int64_t timeMs = 0;     ///< when, in milliseconds since 1970-01-01 UTC
    std::string day;             ///< the learner's local ISO day of the answer
    int grade = kGradeWrong;     ///< 1 wrong, 3 right
    std::int64_t durationMs = 0; ///< how long the learner took; 0 when not known
    ReviewSource source = ReviewSource::Practice;
};

/// The review log, tab_revlog: one row per recorded answer, appended in the answer's own
/// transaction and never rewritten. The only code that names the table.
class ReviewLogStore {
public:
    static constexpr const char* kTableName = "tab_revlog";

    explicit ReviewLogStore(DataModule& module) : m_module(module) {}

    static void createTable(Database& db);

    /// Appends one answer.
    void append(const ReviewLogEntry& entry);

    /// How many answers the log holds.
    static std::int64_t count(Database& db);
    /// Every answer, question by question and in the order recorded within a question
    /// (`byQuestion`), or all in the order recorded.
    static void forEach(Database& db, bool byQuestion,
                        const std::function<void(const ReviewLogEntry&)>& visit);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
