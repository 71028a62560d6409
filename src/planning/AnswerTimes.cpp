#include "AnswerTimes.h"

#include "store/DataModule.h"
#include "store/SharedValues.h"

#include <algorithm>
#include <cmath>

namespace tessaro::planning {

int AnswerTimes::paperKind() const {
    auto& values = store::shared();
    if (values.PaperKind == 0)
        values.PaperKind = 1;
    return values.PaperKind;
}

std::vector<store::AnswerTimeRow> AnswerTimes::rows() {
    return store::AnswerTimeStore(m_module.db()).rows(paperKind());
}

bool AnswerTimes::save(const std::vector<store::AnswerTimeRow>& times) {
    std::vector<store::AnswerTimeRow> limited = times;
    for (auto& row : limited)
        row.minutes = limit(row.minutes);
    bool saved = true;
    try {
        store::AnswerTimeStore(m_module.db()).save(paperKind(), limited);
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
