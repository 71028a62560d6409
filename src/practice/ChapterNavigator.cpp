#include "ChapterNavigator.h"

#include "store/BookmarkStore.h"
#include "store/DataModule.h"

#include <algorithm>

namespace tessaro::practice {

namespace {

std::vector<std::string> markedChapters(store::DataModule& module) {
    std::vector<std::string> marked = store::BookmarkStore(module).chapters();
    std::sort(marked.begin(), marked.end());
    return marked;
}

} // namespace

long long ChapterNavigator::marksBelow(const std::string& code,
                                       const std::vector<std::string>& marked) {
    // Each row counts the marks of the questions whose chapter code begins with its own; in
    // sorted order those follow one another from the code itself.
    if (code.empty())
        return 0;
    long long count = 0;
    for (auto it = std::lower_bound(marked.begin(), marked.end(), code);
         it != marked.end() && it->starts_with(code); ++it)
        ++count;
    return count;
}

void ChapterNavigator::takeTotals() {
    m_sums = store::SyllabusStore(m_module).totals();
    m_totals = navigatorTotals(m_sums);
    if (m_totals.score)
        m_score = *m_totals.score;
}

void ChapterNavigator::refresh(int subject) {
    m_rows = store::SyllabusStore(m_module).chapters();
    const std::vector<std::string> marked = markedChapters(m_module);
    m_marks.resize(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_marks[i] = marksBelow(m_rows[i].C1, marked);
    takeTotals();
    int index = m_rows.empty() ? -1 : 0;
    if (m_remembered.empty() && subject > 0)
        index = std::max(index, firstChapterOf(subject));
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (!m_remembered.empty() && m_rows[i].C1 == m_remembered)
            index = i;
    setCurrent(index);
}

std::optional<std::vector<int>> ChapterNavigator::refreshRemembered() {
    const std::string code = m_remembered;
    std::vector<int> path;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (!m_rows[i].C1.empty() && code.starts_with(m_rows[i].C1))
            path.push_back(i);
    store::SyllabusStore syllabus(m_module);
    const std::vector<std::string> marked = markedChapters(m_module);
    // The totals sum the chapters, the rows of six characters.
    store::SyllabusTotals moved;
    for (int i : path) {
        const std::optional<ChapterRow> row = syllabus.chapter(m_rows[i].C1);
        if (!row) {
            refresh();
            return std::nullopt;
        }
        if (row->level() == 6) {
            moved.questions += row->C3 - m_rows[i].C3;
            moved.answers += row->D1 - m_rows[i].D1;
            moved.wrong += row->D2 - m_rows[i].D2;
        }
        m_rows[i] = *row;
        m_marks[i] = marksBelow(row->C1, marked);
    }
    const store::SyllabusTotals before = m_sums;
    takeTotals();
    if (path.empty() || m_sums.questions != before.questions + moved.questions ||
        m_sums.answers != before.answers + moved.answers ||
        m_sums.wrong != before.wrong + moved.wrong) {
        refresh();
        return std::nullopt;
    }
    return path;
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
