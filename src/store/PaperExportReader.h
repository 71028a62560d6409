#pragma once

#include "PaperExportData.h"

#include <string_view>

namespace tessaro::store {

class DataModule;

/// Reads a paper table, with the bank rows it refers to, for the paper's document: the title
/// from tab_cj, the type table of the paper kind, the questions in paper order, their content
/// and stems (through the question store), and the articles (tab_rule) and sources (tab_fgmc)
/// of their knowledge points. Reads only; failures come as DbError (std::invalid_argument for a
/// kind outside 1..5).
class PaperExportReader {
public:
    explicit PaperExportReader(DataModule& module) : m_module(module) {}

    /// paperTable must be a paper table name; paperKind selects tab_tx1..tab_tx5.
    PaperExportData read(std::string_view paperTable, int paperKind);

private:
    std::string title(std::string_view paperTable);
    std::map<int, ExportTypeRow> types(int paperKind);
    std::vector<ExportQuestion> questions(std::string_view paperTable);
    void addContent(ExportQuestion& question);
    ExportPoint point(const std::string& id);

    DataModule& m_module;
};

} // namespace tessaro::store
