#include "StudyPlan.h"

#include "store/Clock.h"
#include "store/IsoDays.h"
#include "store/PlanSettingsStore.h"

#include <algorithm>
#include <cstdio>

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

std::string StudyPlan::press(const PlanEntry& fields) {
    if (!m_editing) {
        m_editing = true;
        return {};
    }
    const std::optional<std::string> day = examDay(fields.examDate);
    if (!day)
        return kBadExamDate;
    m_entry = fields;
    m_entry.mark = fields.mark == 0 ? 0 : 1;
    m_entry.examDate = *day;
    store::PlanSettingsStore(m_module).writeStudyPlan(
        {m_entry.mark, fieldNumber(m_entry.amount), fieldNumber(m_entry.minutes)},
        m_entry.examDate.substr(0, 10));
    m_entry.amount = std::to_string(fieldNumber(m_entry.amount));
    m_entry.minutes = std::to_string(fieldNumber(m_entry.minutes));
    m_editing = false;
    return {};
}

std::optional<std::string> StudyPlan::examDay(const std::string& typed) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto first = std::find_if_not(typed.begin(), typed.end(), blank);
    const auto last = std::find_if_not(typed.rbegin(), typed.rend(), blank).base();
    const std::string text = first < last ? std::string(first, last) : std::string();
    if (text.empty())
        return std::string();
    // Year, month and day as digits between two dashes; the month and day may lack their zero.
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (char c : text) {
        if (c == '-' && part < 2) {
            ++part;
        } else if (c >= '0' && c <= '9' && digits[part] < 4) {
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits[part];
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits[0] != 4 || digits[1] < 1 || digits[1] > 2 || digits[2] < 1 ||
        digits[2] > 2)
        return std::nullopt;
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", parts[0], parts[1], parts[2]);
    if (!store::parseIsoDay(iso))
        return std::nullopt;
    return std::string(iso);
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
