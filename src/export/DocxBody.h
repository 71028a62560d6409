#pragma once

#include "DocxMedia.h"
#include "XmlWriter.h"
#include "richtext/Document.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::exporting {

/// Writes the main part of a word-processor document (word/document.xml) as it is typed:
/// paragraphs with alignment, indents and spacing; runs with font, size, bold, italic,
/// underline, strike, colour, highlight and vertical position; line breaks, tabs, tables, and
/// PNG/JPEG pictures inline at their size (other pictures as "[图片]"). Text in Chinese carries
/// an East Asian font so every word processor finds glyphs for it.
class DocxBody {
public:
    /// A4 portrait with the usual margins; pictures wider than the text are scaled down to it.
    static constexpr int kPageWidthTwips = 11906;
    static constexpr int kPageHeightTwips = 16838;
    static constexpr int kMarginTopTwips = 1440;
    static constexpr int kMarginSideTwips = 1800;
    static constexpr int kTextWidthTwips = kPageWidthTwips - 2 * kMarginSideTwips;

    DocxBody();

    void typeText(std::string_view text);
    void endParagraph();
    void paste(const richtext::Document& document);
    void pageBreak();

    /// Ends the body and returns the part; nothing may be added afterwards.
    std::string finish();
    const std::vector<DocxMedia>& media() const { return m_media; }

private:
    /// The paragraph being typed: written when it ends, so that pasted rich text can still give
    /// it the format of its first paragraph.
    struct OpenParagraph {
        richtext::ParagraphFormat format;
        bool formatted = false; // the format came from pasted rich text
        std::vector<richtext::Run> runs;
        std::vector<std::size_t> pageBreaks; // positions in runs
    };

    OpenParagraph& open();
    void writeOpenParagraph();
    void writeParagraphFormat(const richtext::ParagraphFormat& format);
    void writeParagraph(const richtext::Paragraph& paragraph);
    void writeRun(const richtext::Run& run);
    void writeText(std::string_view text, const richtext::CharFormat& format);
    void writeRunFormat(const richtext::CharFormat& format, bool eastAsianText);
    void writePicture(const std::shared_ptr<const richtext::Picture>& picture);
    void writeDrawing(const DocxMedia& media, std::int64_t cx, std::int64_t cy);
    void writeTable(const richtext::Table& table);
    void writeTableProperties();
    const DocxMedia& mediaFor(const std::shared_ptr<const richtext::Picture>& picture);

    XmlWriter m_xml;
    std::optional<OpenParagraph> m_open;
    int m_drawings = 0;
    std::vector<DocxMedia> m_media;
    std::map<const richtext::Picture*, std::size_t> m_mediaIndex;
};

} // namespace tessaro::exporting
