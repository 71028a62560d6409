#include "AnswerTimes.h"

#include "store/DataModule.h"
#include "store/SharedValues.h"
#include "store/Text.h"

#include <algorithm>
#include <cmath>

namespace tessaro::planning {

int AnswerTimes::paperKind() const {
    auto& values = store::shared();
    if (values.PaperKind == 0)
        values.PaperKind = 1;
    return values.PaperKind;
}

std::vector<store::PlanSettingsStore::TypeRow> AnswerTimes::rows() {
    auto rows = store::PlanSettingsStore(m_module).typesInTableOrder(paperKind());
    for (auto& row : rows)
        row.name = store::trimBlanks(row.name);
    return rows;
}

bool AnswerTimes::save(const std::vector<store::PlanSettingsStore::TypeRow>& times) {
    auto limited = times;
    for (auto& row : limited)
        row.minutes = limit(row.minutes);
    bool saved = true;
    try {
        store::PlanSettingsStore(m_module).saveAnswerTimes(paperKind(), limited);
    } catch (const store::DbError&) {
        saved = false;
    }
    m_module.loadTypeTimes(paperKind());
    return saved;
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
