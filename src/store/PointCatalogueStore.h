#pragma once

#include <string>
#include <vector>

namespace tessaro::store {

class DataModule;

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

private:
    DataModule& m_module;
};

} // namespace tessaro::store
