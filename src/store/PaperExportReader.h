#pragma once

#include "PaperExportData.h"

#include <string_view>

namespace tessaro::store {

class DataModule;

/// Reads a paper, with the bank rows it refers to, for the paper's document: its title and
/// questions in paper order (PaperStore), the type table of the paper kind (PlanSettingsStore),
/// the questions' content and stems (QuestionStore), and the articles and sources of their
/// knowledge points (PointCatalogueStore). Reads only; failures come as DbError
/// (std::invalid_argument for a kind outside 1..5).
class PaperExportReader {
public:
    explicit PaperExportReader(DataModule& module) : m_module(module) {}

    /// paperTable must be a paper table name; paperKind selects tab_tx1..tab_tx5.
    PaperExportData read(std::string_view paperTable, int paperKind);

private:
    std::map<int, ExportTypeRow> types(int paperKind);
    void addContent(ExportQuestion& question);
    ExportPoint point(const std::string& id);

    DataModule& m_module;
};

} // namespace tessaro::store
