#pragma once

#include "store/PointCatalogueStore.h"
#include "store/QuestionStore.h"

#include <string>
#include <vector>

namespace tessaro::points {

/// The knowledge points one question refers to, without their window: the articles named in
/// K3..K12, the selected one and the heading, the name of the selected article's own catalogue
/// entry.
class RelatedPoints {
public:
    explicit RelatedPoints(store::DataModule& module);

    /// Reads the question's point codes and their articles, and selects the first article.
    /// False when the question names no point (or does not exist): nothing is to be shown.
    bool LoadPoints(const std::string& questionId);

    /// The non-empty codes of K3..K12 in column order, each once.
    const std::vector<std::string>& pointCodes() const { return m_codes; }
    const std::vector<store::ArticleRow>& articles() const { return m_articles; }
    std::vector<std::string> articleLabels() const;
    int selected() const { return m_selected; }
    void select(int index);
    const std::string& heading() const { return m_heading; }
    /// The text of the selected article.
    store::Blob text();

private:
    store::PointCatalogueStore m_store;
    store::QuestionStore m_questions;
    std::vector<std::string> m_codes;
    std::vector<store::ArticleRow> m_articles;
    int m_selected = -1;
    std::string m_heading;
};

} // namespace tessaro::points
