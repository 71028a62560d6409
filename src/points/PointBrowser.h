#pragma once

#include "practice/QuestionLists.h"
#include "store/PointCatalogueStore.h"
#include "store/QuestionStore.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro::points {

/// What opening the current catalogue entry came to.
enum class OpenResult {
    NoRow,       ///< no entry is current
    NeedSection, ///< a heading of one or two characters: "请选择具体章节!"
    NoArticles,  ///< the article view shows an empty list: "找不到考点!"
    Opened,
};

/// What a practice run over the selected article needs: its question list and the hint.
struct PointPractice {
    practice::QuestionListQuery query;
    std::string hint; ///< the article's name for the practice window's hint board
};

/// The knowledge-point browser without its window: the catalogue with its counters, the
/// search, opening an entry into its articles, the key-article filter, the note line and the
/// question list of the selected article. The window draws what this holds.
class PointBrowser {
public:
    static constexpr const char* kAllCaption = "重点(&M)";
    static constexpr const char* kKeyCaption = "全部(&A)";

    explicit PointBrowser(store::DataModule& module);

    /// Reads the catalogue in display order; the current row stays where it was when it still
    /// exists.
    void LoadCatalogue();
    const std::vector<store::CatalogueEntryRow>& entries() const { return m_entries; }
    /// Column-0 texts of the grid, one per entry.
    const std::vector<std::string>& names() const { return m_names; }
    int current() const { return m_current; }
    void setCurrent(int row);
    /// Makes the first matching entry from the top current; nothing happens without a match.
    std::optional<int> FindRow(const std::string& search);

    /// Opens the current entry (a section) into the article view.
    OpenResult openEntry();
    bool inArticleView() const { return m_articleView; }
    /// The window title: the opened entry's trimmed name.
    std::string articleViewTitle() const;
    int KeyThreshold() const { return m_threshold; }

    /// The articles listed now (all of the entry, or its key articles).
    const std::vector<store::ArticleRow>& articles() const { return m_listed; }
    std::vector<std::string> articleLabels() const;
    int selectedArticle() const { return m_selected; }
    /// Selects a listed article; with none selected the first one is taken.
    void selectArticle(int index);
    /// The text of the selected article.
    store::Blob articleText();
    const std::string& note() const { return m_note; }
    bool practiceEnabled() const { return m_practiceEnabled; }

    /// Narrows to the key articles (when all are listed) or widens to all. On failure nothing
    /// flips ("此考点暂无重点内容！"), and the full list shows.
    bool ApplyKeyFilter();
    bool keyArticlesOnly() const { return m_keyOnly; }
    const char* keyFilterCaption() const { return m_keyOnly ? kKeyCaption : kAllCaption; }

    /// The question list of the selected article, by its own code; nothing when no question
    /// refers to it.
    std::optional<PointPractice> practiceOfSelected() const;
    /// Opens the catalogue entry an article belongs to and selects the article, as a found
    /// article is shown. False, with the view as it was, when either is not in the catalogue.
    bool openArticle(const std::string& entryId, const std::string& ftid);
    /// Back to the catalogue, with fresh counters and the same row current.
    void returnToCatalogue();

private:
    void listArticles(const std::vector<store::ArticleRow>& rows);

    store::PointCatalogueStore m_store;
    std::vector<store::CatalogueEntryRow> m_entries;
    std::vector<std::string> m_names;
    int m_current = -1;

    bool m_articleView = false;
    std::string m_entryId;
    int m_threshold = 1;
    std::vector<store::ArticleRow> m_all;
    std::vector<store::ArticleRow> m_listed;
    int m_selected = -1;
    bool m_keyOnly = false;
    std::string m_note;
    bool m_practiceEnabled = false;
};

} // namespace tessaro::points
