#include "AnswerTimes.h"

#include "store/DataModule.h"
#include "store/Text.h"

#include <algorithm>
#include <cmath>

namespace tessaro::planning {

std::vector<store::PlanSettingsStore::TypeRow> AnswerTimes::rows() {
    auto rows = store::PlanSettingsStore(m_module).typesInTableOrder(m_kind);
    for (auto& row : rows)
        row.name = store::trimBlanks(row.name);
    return rows;
}

bool AnswerTimes::save(const std::vector<store::PlanSettingsStore::TypeRow>& times) {
    auto limited = times;
    for (auto& row : limited)
        row.minutes = limit(row.minutes);
    try {
        store::PlanSettingsStore(m_module).saveAnswerTimes(m_kind, limited);
    } catch (const store::DbError&) {
        return false;
    }
    return true;
}

double AnswerTimes::limit(double minutes) {
    if (!std::isfinite(minutes))
        return kLeast;
    return std::clamp(std::round(minutes * 10.0) / 10.0, kLeast, kMost);
}

int AnswerTimes::timerInterval(double minutes) {
    return static_cast<int>(std::trunc(minutes * 600.0));
}

} // namespace tessaro::planning
