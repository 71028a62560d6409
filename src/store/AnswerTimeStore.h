#pragma once

#include "Database.h"

#include <string>
#include <vector>

namespace tessaro::store {

/// One question type of a paper kind with its answer time.
struct AnswerTimeRow {
    int typeCode = 0;     ///< A1
    std::string name;     ///< B1, trimmed
    double minutes = 0.0; ///< time
};

/// Reads and writes the answer times (column time) of the question-type tables tab_tx1..5.
class AnswerTimeStore {
public:
    explicit AnswerTimeStore(Database& db) : m_db(db) {}

    /// The types of a paper kind in table order.
    std::vector<AnswerTimeRow> rows(int paperKind);
    /// Stores the minutes of each listed type in one transaction: all of them or, when any
    /// write fails (DbError), none.
    void save(int paperKind, const std::vector<AnswerTimeRow>& times);

private:
    Database& m_db;
};

} // namespace tessaro::store
