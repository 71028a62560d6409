#pragma once

#include "Database.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {

class DataModule;

/// One catalogue entry (tab_fgmc). The counters are kept as the bank holds them, as text, since
/// the browser shows them as text and reads the question count back from it.
struct CatalogueEntryRow {
    std::string id;
    std::string n;
    std::array<std::string, 4> counters; ///< q, q1, q2, q4
};

/// One knowledge point (tab_rule) without its text.
struct ArticleRow {
    std::string ftid;
    std::string id; ///< the catalogue entry it belongs to
    std::string sn; ///< short name, possibly with trailing blanks
    std::int64_t q = 0, q1 = 0, q2 = 0, q4 = 0;
};

/// A catalogue entry the knowledge-point picker offers (a row of tab_fgmc).
struct CatalogueChoice {
    std::string id;
    std::string name;
};

/// A knowledge point of a catalogue entry (a row of tab_rule).
struct ArticleChoice {
    std::string ftid;
    std::string sn; ///< label within its entry, trailing blanks removed
};

/// The knowledge-point catalogue: the points (tab_rule) and the catalogue's sections and top
/// entries (tab_fgmc), with their counters. The only code that names those tables.
class PointCatalogueStore {
public:
    explicit PointCatalogueStore(DataModule& module) : m_module(module) {}

    /// One answer counted on points (tab_rule by ftid) and on sections and top entries
    /// (tab_fgmc by id): q2 always, q1 for a first answer, q4 for a wrong one. A row is
    /// counted once however often it is named.
    void countAnswer(const std::vector<std::string>& points,
                     const std::vector<std::string>& sections, const std::vector<std::string>& tops,
                     bool firstEver, bool wrong);

    /// Every catalogue entry in display order (bh).
    std::vector<CatalogueEntryRow> catalogue();
    /// How many articles belong to a catalogue entry.
    std::int64_t articleCount(const std::string& entryId);
    /// The articles of a catalogue entry, ordered by their code.
    std::vector<ArticleRow> articlesOf(const std::string& entryId);
    /// The text (rich text) of one article; empty when there is none.
    Blob articleText(const std::string& ftid);
    /// The articles with the given codes, in the order of the codes; a code that names no
    /// article is left out.
    std::vector<ArticleRow> articlesByCode(const std::vector<std::string>& ftids);
    /// A point's label (sn, blanks trimmed) and article (n, empty when none).
    struct PointArticle {
        std::string label;
        Blob article;
    };
    /// Nothing when the point is not in the catalogue.
    std::optional<PointArticle> pointArticle(const std::string& ftid);
    /// The points a text names: the point of that id, else every point whose label (sn, blanks
    /// trimmed) is the text.
    std::vector<std::string> pointsNamed(const std::string& text);
    /// The name of a catalogue entry, nothing when there is no such entry.
    std::optional<std::string> entryName(const std::string& entryId);

    /// The top entries and sections (ids of two or six characters) in catalogue order.
    std::vector<CatalogueChoice> pickerEntries();
    /// The points of one entry in id order.
    std::vector<ArticleChoice> pointsOfEntry(const std::string& entryId);
    /// The line a stored point is listed by: its entry's name immediately followed by its
    /// label; nothing when the point is not in the catalogue.
    std::optional<std::string> storedPointLine(const std::string& ftid);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
