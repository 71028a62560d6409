#pragma once

#include "Database.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {

/// A catalogue entry the picker offers (a row of tab_fgmc).
struct CatalogueChoice {
    std::string id;
    std::string name;
};

/// A knowledge point of a catalogue entry (a row of tab_rule).
struct ArticleChoice {
    std::string ftid;
    std::string sn; ///< label within its entry, trailing blanks removed
};

/// The catalogue reads of the knowledge-point picker and of the authoring windows' point lists.
class PointPickerStore {
public:
    explicit PointPickerStore(Database& db) : m_db(db) {}

    /// The top entries and sections (ids of two or six characters) in catalogue order.
    std::vector<CatalogueChoice> entries();
    /// The points of one entry in id order.
    std::vector<ArticleChoice> articlesOf(const std::string& entryId);
    /// The line a stored point is listed by: its entry's name immediately followed by its label;
    /// nothing when the point is not in the catalogue.
    std::optional<std::string> storedPointLine(const std::string& ftid);

private:
    Database& m_db;
};

} // namespace tessaro::store
