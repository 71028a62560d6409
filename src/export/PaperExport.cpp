#include "PaperExport.h"

#include "DocxSink.h"
#include "PaperSequence.h"
#include "store/PaperExportReader.h"

#include <exception>

namespace tessaro::exporting {

SaveResult exportPaper(store::DataModule& module, const PaperExportRequest& request) {
    try {
        const store::PaperExportData paper =
            store::PaperExportReader(module).read(request.paperTable, request.paperKind);
        DocxSink document(paper.title);
        PaperSequence(paper, document).play();
        return NewFile::save(
            request.folder, NewFile::stemFor(paper.title), ".docx",
            [&](const std::filesystem::path& file) { return document.write(file); });
    } catch (const std::exception& error) {
        return SaveResult{{}, error.what()};
    }
}

} // namespace tessaro::exporting
