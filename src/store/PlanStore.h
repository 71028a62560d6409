#pragma once

#include "Database.h"

#include <optional>
#include <string>

namespace tessaro::store {

/// The study plan's part of the one tab_plan row. The exam settings of the same row
/// (LeastMark, ExamTime) are never touched here.
struct PlanRow {
    int planMark = 0;     ///< 0: answers per day, 1: minutes per day
    int planAmount = 0;   ///< answers per day
    int planTime = 0;     ///< minutes per day
    std::string examDate; ///< examination day as stored ("YYYY-MM-DD"), empty when none
};

/// Reads and writes the study plan in tab_plan.
class PlanStore {
public:
    explicit PlanStore(Database& db) : m_db(db) {}

    /// The first plan row; nothing when the table has none.
    std::optional<PlanRow> read();
    /// Writes the plan into the first row, adding the row when the table has none.
    void write(const PlanRow& plan);
    /// The stored examination day, nothing without a row or a day.
    std::optional<std::string> examDate();

private:
    Database& m_db;
};

} // namespace tessaro::store
