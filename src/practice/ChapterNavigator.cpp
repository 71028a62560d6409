#include "ChapterNavigator.h"

#include "store/BookmarkStore.h"
#include "store/DataModule.h"

#include <algorithm>

namespace tessaro::practice {

void ChapterNavigator::refresh(int subject) {
    m_rows = store::SyllabusStore(m_module).chapters();
    // Each row counts the marks of the questions whose chapter code begins with its own.
    const std::vector<std::string> marked = store::BookmarkStore(m_module).chapters();
    m_marks.assign(m_rows.size(), 0);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        for (const std::string& chapter : marked)
            if (!m_rows[i].C1.empty() && chapter.starts_with(m_rows[i].C1))
                ++m_marks[i];
    m_totals = navigatorTotals(m_module);
    if (m_totals.score)
        m_score = *m_totals.score;
    int index = m_rows.empty() ? -1 : 0;
    if (m_remembered.empty() && subject > 0)
        index = std::max(index, firstChapterOf(subject));
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (!m_remembered.empty() && m_rows[i].C1 == m_remembered)
            index = i;
    setCurrent(index);
}

int ChapterNavigator::firstChapterOf(int subject) const {
    int seen = 0;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        if (m_rows[i].level() == 1) {
            if (seen == subject)
                return -1; // the subject has no chapter
            ++seen;
        } else if (seen == subject && isPractisableChapter(m_rows[i].C1)) {
            return i;
        }
    }
    return -1;
}

bool ChapterNavigator::setCurrent(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) {
        m_current = -1;
        m_guidance = false;
        m_heading.clear();
        return false;
    }
    m_current = index;
    const auto heading = store::SyllabusStore(m_module).heading(m_rows[index].C1);
    m_heading = heading ? heading->label : std::string();
    m_guidance = heading && heading->hasGuidance;
    return m_guidance;
}

std::optional<std::vector<std::uint8_t>> ChapterNavigator::currentGuidance() const {
    if (m_current < 0)
        return std::nullopt;
    return store::SyllabusStore(m_module).guidance(m_rows[m_current].C1);
}

bool ChapterNavigator::reciteMode() {
    return m_module.settings().flag(store::Setting::ReciteMode);
}

void ChapterNavigator::setReciteMode(bool on) {
    m_module.settings().setFlag(store::Setting::ReciteMode, on);
}

ChapterNavigator::Start ChapterNavigator::startPractice(PracticeMode mode) {
    if (m_current < 0)
        return Start::NoRow;
    const std::string code = m_rows[m_current].C1;
    m_remembered = code;
    if (!isPractisableChapter(code))
        return Start::NeedChapter;
    m_list = questionListFor(mode, code);
    return Start::Ready;
}

} // namespace tessaro::practice
