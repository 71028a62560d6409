#pragma once

#include "DocxMedia.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaro::exporting {

/// The parts of a word-processor document around its body: content types, relationships,
/// styles (default fonts, Chinese text in 宋体), settings, font table and document properties,
/// and the pictures. Writes them as one zip package.
class DocxPackage {
public:
    DocxPackage(std::string title, std::string body, std::vector<DocxMedia> media);

    /// Writes the package to a file that must not exist yet; empty on success, else the error.
    std::string write(const std::filesystem::path& file) const;

private:
    std::string contentTypes() const;
    static std::string packageRelationships();
    std::string documentRelationships() const;
    static std::string styles();
    static std::string settings();
    static std::string fontTable();
    std::string coreProperties() const;
    static std::string appProperties();

    std::string m_title;
    std::string m_body;
    std::vector<DocxMedia> m_media;
};

} // namespace tessaro::exporting
