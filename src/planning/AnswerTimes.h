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

    /// The answer times of one paper kind's question types.
    AnswerTimes(store::DataModule& module, int paperKind) : m_module(module), m_kind(paperKind) {}

    /// The paper kind and its types in table order.
    int paperKind() const { return m_kind; }
    std::vector<store::PlanSettingsStore::TypeRow> rows();

    /// Stores the minutes of the listed types (each limited to 0.1..30 with one decimal) in
    /// one transaction. False when the write failed, which leaves the table as it was.
    bool save(const std::vector<store::PlanSettingsStore::TypeRow>& times);

    /// A value limited to 0.1..30 and rounded to one decimal.
    static double limit(double minutes);
    /// The gauge timer interval of an answer time: 100 ticks span it, so minutes × 600 ms.
    static int timerInterval(double minutes);

private:
    store::DataModule& m_module;
    int m_kind;
};

} // namespace tessaro::planning
