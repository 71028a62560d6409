#pragma once

#include "Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaro::store {

/// The counters of one chapter drawn in the statistics charts.
struct ChartChapter {
    std::string name;       ///< C2
    std::int64_t questions; ///< C3
    std::int64_t answered;  ///< C4: questions answered at least once
    std::int64_t answers;   ///< D1
    std::int64_t wrong;     ///< D2
};

/// Reads the syllabus rows marked for the statistics charts (C7 = "0").
class ChartStore {
public:
    explicit ChartStore(Database& db) : m_db(db) {}

    /// The marked rows in stored order.
    std::vector<ChartChapter> chapters();
    /// The questions of all marked rows; 0 when there are none.
    std::int64_t totalQuestions();

private:
    Database& m_db;
};

} // namespace tessaro::store
