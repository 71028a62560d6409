#pragma once

#include "NewFile.h"

#include <filesystem>
#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::exporting {

/// Which paper to export and where to.
struct PaperExportRequest {
    std::string paperTable;       ///< "tab_exam" + number
    int paperKind = 1;            ///< selects the type table of the headings
    std::filesystem::path folder; ///< the document goes here, named after the paper title
};

/// Exports a reviewed paper as a .docx document: reads the paper, plays its sequence into a
/// document and saves it as a new file (never replacing one). Reads the bank only. Every failure
/// comes back as the result's error, with no file left behind.
SaveResult exportPaper(store::DataModule& module, const PaperExportRequest& request);

} // namespace tessaro::exporting
