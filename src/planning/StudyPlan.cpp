#include "StudyPlan.h"

#include "store/Clock.h"
#include "store/PlanSettingsStore.h"

#include <algorithm>

namespace tessaro::planning {

void StudyPlan::load() {
    store::PlanSettingsStore plans(m_module);
    const auto row = plans.studyPlan().value_or(store::PlanSettingsStore::StudyPlan{});
    m_entry = PlanEntry{row.planMark == 1 ? 1 : 0, std::to_string(row.planAmount),
                        std::to_string(row.planTime), plans.examDate().value_or("")};
    // A stored day that is no date is shown as no day, so that the learner can set one.
    if (!daysBetween(store::today(), m_entry.examDate))
        m_entry.examDate.clear();
    m_editing = false;
}

void StudyPlan::press(const PlanEntry& fields) {
    if (!m_editing) {
        m_editing = true;
        return;
    }
    m_entry = fields;
    m_entry.mark = fields.mark == 0 ? 0 : 1;
    if (!daysBetween(store::today(), m_entry.examDate))
        m_entry.examDate.clear();
    store::PlanSettingsStore(m_module).writeStudyPlan(
        {m_entry.mark, fieldNumber(m_entry.amount), fieldNumber(m_entry.minutes)},
        m_entry.examDate.substr(0, 10));
    m_entry.amount = std::to_string(fieldNumber(m_entry.amount));
    m_entry.minutes = std::to_string(fieldNumber(m_entry.minutes));
    m_editing = false;
}

std::optional<int> StudyPlan::daysLeft() const {
    return daysBetween(store::today(), m_entry.examDate);
}

int StudyPlan::fieldNumber(const std::string& text) {
    int value = 0;
    int digits = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || ++digits > 3)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace tessaro::planning
