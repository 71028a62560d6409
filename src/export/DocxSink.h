#pragma once

#include "DocumentSink.h"
#include "DocxBody.h"

#include <filesystem>
#include <string>

namespace tessaro::exporting {

/// A sink that builds a word-processor document (.docx, Office Open XML), which LibreOffice
/// Writer, WPS Office and Microsoft Word open.
class DocxSink : public DocumentSink {
public:
    /// The title goes into the document's properties.
    explicit DocxSink(std::string title) : m_title(std::move(title)) {}

    void typeText(std::string_view text) override { m_body.typeText(text); }
    void typeParagraph() override { m_body.endParagraph(); }
    void pasteRichText(const richtext::Document& document) override { m_body.paste(document); }
    void insertPageBreak() override { m_body.pageBreak(); }

    /// Ends the document and writes it to a file that must not exist yet. Empty on success,
    /// else the error. Call once.
    std::string write(const std::filesystem::path& file);

private:
    std::string m_title;
    DocxBody m_body;
};

} // namespace tessaro::exporting
