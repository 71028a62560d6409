#pragma once

#include "richtext/Document.h"
#include "store/PaperExportData.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::testing {

/// A 32 × 24 pixel PNG of four coloured squares.
std::vector<std::uint8_t> samplePng();

/// Rich text as the bank stores it (RTF bytes), and plain text as a blob.
store::Blob rtfBlob(const richtext::Document& document);
store::Blob textBlob(std::string_view text);

/// A question document with formatting of every kind, a table and a picture.
richtext::Document formattedDocument();

/// A two-type paper with a group stem, formatted text, a table, a picture, an explanation and
/// knowledge points, one of them without a catalogue source.
store::PaperExportData richPaper();

/// The texts a document of the paper must show, in order: typed texts and the non-blank
/// pieces of pasted texts, split at line, paragraph and cell ends.
std::vector<std::string> expectedTexts(const store::PaperExportData& paper);

/// A fresh temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::vector<std::string> names() const;

private:
    std::filesystem::path m_path;
};

/// The entries of a zip file: name to content; empty when it cannot be read.
std::map<std::string, std::string> readZip(const std::filesystem::path& file);

} // namespace tessaro::testing
