#include "RelatedPoints.h"

#include "PointRules.h"

#include <algorithm>

namespace tessaro::points {

RelatedPoints::RelatedPoints(store::DataModule& module) : m_store(module), m_questions(module) {}

bool RelatedPoints::LoadPoints(const std::string& questionId) {
    m_codes.clear();
    m_articles.clear();
    m_selected = -1;
    m_heading.clear();
    const auto points = m_questions.questionPoints(questionId);
    if (!points)
        return false;
    for (const auto& code : *points)
        if (code && !code->empty() &&
            std::find(m_codes.begin(), m_codes.end(), *code) == m_codes.end())
            m_codes.push_back(*code);
    if (m_codes.empty())
        return false;
    m_articles = m_store.articlesByCode(m_codes);
    select(0);
    return true;
}

std::vector<std::string> RelatedPoints::articleLabels() const {
    std::vector<std::string> labels;
    for (const auto& article : m_articles)
        labels.push_back(articleName(article));
    return labels;
}

void RelatedPoints::select(int index) {
    if (index < 0 || index >= static_cast<int>(m_articles.size()))
        return;
    m_selected = index;
    m_heading = m_store.entryName(m_articles[index].id).value_or(std::string());
}

store::Blob RelatedPoints::text() {
    return m_selected < 0 ? store::Blob{} : m_store.articleText(m_articles[m_selected].ftid);
}

} // namespace tessaro::points
