#pragma once

#include "store/PlanSettingsStore.h"

#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning {

/// The answer time per question type of the current paper kind, as the settings window lists
/// and stores it, and its conversion into the practice windows' gauge intervals.
class AnswerTimes {
public:
    static constexpr double kLeast = 0.1;
    static constexpr double kMost = 30.0;

    explicit AnswerTimes(store::DataModule& module) : m_module(module) {}

    /// The current paper kind (PaperKind, 1 when it is still 0) and its types in table order.
    int paperKind() const;
    std::vector<store::PlanSettingsStore::TypeRow> rows();

    /// Stores the minutes of the listed types (each limited to 0.1..30 with one decimal) in
    /// one transaction, then reloads TypeTimes and TypeIds from what the table holds. False
    /// when the write failed, which leaves the table and the arrays as they were.
    bool save(const std::vector<store::PlanSettingsStore::TypeRow>& times);

    /// A value limited to 0.1..30 and rounded to one decimal.
    static double limit(double minutes);
    /// The gauge timer interval of an answer time: 100 ticks span it, so minutes × 600 ms.
    static int timerInterval(double minutes);

private:
    store::DataModule& m_module;
};

} // namespace tessaro::planning
