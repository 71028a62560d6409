#include "ExamSettings.h"

#include "store/DataModule.h"

#include <algorithm>
#include <cctype>

namespace tessaro::exam {

namespace {

/// The digits of an edit's text, at most kMaxDigits of them.
std::string digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < ExamSettings::kMaxDigits)
            digits += c;
    // Leading zeros carry nothing: "007" reads 7.
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? (digits.empty() ? "" : "0") : digits.substr(first);
}

} // namespace

ExamSettings::ExamSettings(store::DataModule& module, int paperKind)
    : m_module(module), m_store(module), m_kind(paperKind),
      m_totalMarks(module.TotalMarks(paperKind)) {}

bool ExamSettings::load() {
    const auto limits = m_store.examLimits();
    m_minutes = std::to_string(std::max(0, limits.examTime) / 60);
    return setLeastMarkText(std::to_string(m_store.passMark(m_kind)));
}

bool ExamSettings::setLeastMarkText(const std::string& text) {
    m_leastMark = digitsOf(text);
    if (m_leastMark.empty())
        m_leastMark = "0";
    if (std::stoi(m_leastMark) <= m_totalMarks)
        return false;
    m_leastMark = std::to_string(m_totalMarks);
    return true;
}

void ExamSettings::setMinutesText(const std::string& text) {
    m_minutes = digitsOf(text);
}

void ExamSettings::applyDefaults(bool leastMarkBox, bool timeBox) {
    if (leastMarkBox)
        m_leastMark = std::to_string(m_totalMarks / 2);
    if (timeBox)
        m_minutes = std::to_string(kDefaultMinutes);
}

bool ExamSettings::save() {
    try {
        const int minutes = m_minutes.empty() ? 0 : std::stoi(m_minutes);
        store::Transaction tx(m_module.db());
        m_store.saveExamLimits({m_store.examLimits().leastMark, minutes * 60});
        m_store.savePassMark(m_kind, std::stoi(m_leastMark));
        tx.commit();
        return true;
    } catch (const store::DbError&) {
        return false;
    }
}

} // namespace tessaro::exam
