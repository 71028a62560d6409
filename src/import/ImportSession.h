#pragma once

#include "Importer.h"
#include "Readers.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::importing {

/// The import window without its window: the file picked, what was read from it, the chapter
/// chosen and the preview, and the import itself.
class ImportSession {
public:
    explicit ImportSession(store::DataModule& module) : m_module(module), m_importer(module) {}

    /// The chapters a learner can import into: code and "code name".
    std::vector<std::pair<std::string, std::string>> chapterChoices();

    /// Reads a file and previews it into the current target.
    const Preview& open(const std::filesystem::path& file);
    /// A chapter code, or empty for a new chapter of that name below "我的题库".
    const Preview& setTarget(const std::string& chapterCode, const std::string& newChapterName);

    const Preview& preview() const { return m_preview; }
    bool hasFile() const { return m_read; }
    /// Something can be imported: with duplicates skipped unless addDuplicates.
    bool canImport(bool addDuplicates) const;
    /// The button's caption: "导入" or, when entries were refused, "导入其余的题".
    std::string importCaption() const;

    Importer::Outcome run(bool addDuplicates, const std::function<bool(int, int)>& progress = {});

private:
    store::DataModule& m_module;
    Importer m_importer;
    ParseResult m_parsed;
    ImportTarget m_target;
    Preview m_preview;
    bool m_read = false;
};

/// The spreadsheet template: its header and two example rows.
std::vector<std::vector<std::string>> templateRows();
/// Writes the template as .xlsx, or as UTF-8 CSV with a byte-order mark when the name ends in
/// ".csv". Empty on success, otherwise why not (in Chinese).
std::string saveTemplate(const std::filesystem::path& file);

} // namespace tessaro::importing
