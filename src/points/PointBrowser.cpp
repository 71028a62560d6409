#include "PointBrowser.h"

#include "PointRules.h"
#include "store/Text.h"

#include <algorithm>

namespace tessaro::points {

PointBrowser::PointBrowser(store::DataModule& module) : m_store(module) {}

void PointBrowser::LoadCatalogue() {
    m_entries = m_store.catalogue();
    m_names.clear();
    m_names.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        m_names.push_back(entry.n);
    if (m_current >= static_cast<int>(m_entries.size()))
        m_current = -1;
    if (m_current < 0 && !m_entries.empty())
        m_current = 0;
}

void PointBrowser::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_entries.size()))
        m_current = row;
}

std::optional<int> PointBrowser::FindRow(const std::string& search) {
    const auto row = findRow(m_names, search);
    if (row)
        m_current = *row;
    return row;
}

OpenResult PointBrowser::openEntry() {
    if (m_current < 0)
        return OpenResult::NoRow;
    const store::CatalogueEntryRow& entry = m_entries[m_current];
    const std::string id = store::trimBlanks(entry.id);
    if (!isOpenableEntry(id))
        return OpenResult::NeedSection;
    std::optional<std::int64_t> count;
    try {
        count = m_store.articleCount(id);
    } catch (const store::DbError&) {
        // The threshold falls back to 1 when the articles cannot be counted.
    }
    m_threshold = keyThreshold(entry.counters[0], count);
    m_articleView = true;
    m_entryId = id;
    m_keyOnly = false;
    m_all = m_store.articlesOf(id);
    listArticles(m_all);
    return m_all.empty() ? OpenResult::NoArticles : OpenResult::Opened;
}

bool PointBrowser::openArticle(const std::string& entryId, const std::string& ftid) {
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& row) {
        return store::trimBlanks(row.id) == entryId;
    });
    if (entry == m_entries.end())
        return false;
    const int previous = m_current;
    m_current = static_cast<int>(entry - m_entries.begin());
    if (openEntry() != OpenResult::Opened) {
        returnToCatalogue();
        m_current = previous;
        return false;
    }
    for (std::size_t i = 0; i < m_listed.size(); ++i)
        if (m_listed[i].ftid == ftid)
            selectArticle(static_cast<int>(i));
    return true;
}

std::string PointBrowser::articleViewTitle() const {
    return m_current >= 0 ? store::trimBlanks(m_entries[m_current].n) : std::string();
}

void PointBrowser::listArticles(const std::vector<store::ArticleRow>& rows) {
    m_listed = rows;
    m_selected = -1;
    m_note.clear();
    m_practiceEnabled = false;
    if (!m_listed.empty())
        selectArticle(0);
}

std::vector<std::string> PointBrowser::articleLabels() const {
    std::vector<std::string> labels;
    labels.reserve(m_listed.size());
    for (const auto& article : m_listed)
        labels.push_back(articleLabel(article));
    return labels;
}

void PointBrowser::selectArticle(int index) {
    if (m_listed.empty())
        return;
    if (index < 0 || index >= static_cast<int>(m_listed.size()))
        index = 0;
    m_selected = index;
    const store::ArticleRow& article = m_listed[index];
    m_note = noteFor(article);
    m_practiceEnabled = article.q > 0;
}

store::Blob PointBrowser::articleText() {
    if (m_selected < 0)
        return {};
    return m_store.articleText(m_listed[m_selected].ftid);
}

bool PointBrowser::ApplyKeyFilter() {
    if (!m_articleView)
        return false;
    if (m_keyOnly) {
        if (m_all.empty())
            return false;
        listArticles(m_all);
        m_keyOnly = false;
        return true;
    }
    std::vector<store::ArticleRow> key;
    for (const auto& article : m_all)
        if (article.q >= m_threshold)
            key.push_back(article);
    if (key.empty()) {
        listArticles(m_all);
        return false;
    }
    listArticles(key);
    m_keyOnly = true;
    return true;
}

std::optional<PointPractice> PointBrowser::practiceOfSelected() const {
    if (!m_articleView || m_selected < 0 || !m_practiceEnabled)
        return std::nullopt;
    const store::ArticleRow& article = m_listed[m_selected];
    return PointPractice{practice::questionListForPoint(article.ftid), articleName(article)};
}

void PointBrowser::returnToCatalogue() {
    m_articleView = false;
    m_entryId.clear();
    m_all.clear();
    m_listed.clear();
    m_selected = -1;
    m_keyOnly = false;
    m_note.clear();
    m_practiceEnabled = false;
    LoadCatalogue();
}

} // namespace tessaro::points
