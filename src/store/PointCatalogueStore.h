#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {

class DataModule;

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

    /// A new question names these points: q + 1 on each point and on each catalogue entry.
    void addQuestion(const std::vector<std::string>& points,
                     const std::vector<std::string>& entries);
    /// Sets q of points (by ftid) and catalogue entries (by id) to the counts given.
    void setQuestionCounts(const std::map<std::string, std::int64_t>& points,
                           const std::map<std::string, std::int64_t>& entries);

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
