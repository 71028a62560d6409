/*
 * Builds the WordprocessingML of a .docx main body from typed text, paragraph ends, page breaks
 * and pasted rich text with its tables. The constructor opens w:document and w:body. Content
 * gathers in one open paragraph, which is written when a paragraph ends, a table arrives, a pasted
 * document moves on to its next paragraph, or finish runs. finish adds page size and margins and
 * returns the XML text. Pictures become inline drawings, each naming a relation id from m_media,
 * which holds one entry per distinct picture object.
 */
#include "DocxBody.h"

#include "ImageSize.h"
#include "richtext/TableLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace tessaro::exporting {

using richtext::Alignment;
using richtext::CharFormat;
using richtext::Paragraph;
using richtext::ParagraphFormat;
using richtext::Picture;
using richtext::Run;

namespace {

// 914400 EMU per inch divided by 1440 twips per inch; drawing extents are in EMU, layout sizes in
// twips.
constexpr std::int64_t kEmuPerTwip = 635;
constexpr int kTwipsPerPixel = 15; // at 96 dots per inch
constexpr const char* kPicturePlaceholder = "[图片]";

/// True when the text holds a character of the CJK blocks, full-width forms included.
bool hasEastAsianText(std::string_view text) {
    // Looks only at lead bytes. Any four-byte sequence counts, a three-byte one counts when its
    // code point is at least U+2E80, and one- and two-byte sequences never count. For 中, the bytes
    // E4 B8 AD give 0x4000 | 0xE00 | 0x2D = U+4E2D, so the text counts. A three-byte sequence cut
    // off at the end is skipped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            return true; // supplementary planes: CJK extensions
        if (lead >= 0xE0 && i + 2 < text.size()) {
            const char32_t code = (lead & 0x0F) << 12 |
                                  (static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6 |
                                  (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            if (code >= 0x2E80)
                return true;
        }
    }
    return false;
}

/// Font families made for Chinese (and Japanese) text, by their usual names.
bool isEastAsianFamily(std::string_view family) {
    // Any non-ASCII byte counts, so a family named in Chinese characters needs no list entry.
    // Otherwise the lowercased name is matched by prefix, which also covers variants such as
    // SimSun-ExtB.
    if (std::any_of(family.begin(), family.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return true;
    static constexpr std::array<std::string_view, 16> kPrefixes = {
        "simsun",        "nsimsun",        "simhei",     "kaiti",    "fangsong", "microsoft yahei",
        "mingliu",       "pmingliu",       "dengxian",   "stsong",   "stkaiti",  "stheiti",
        "noto sans cjk", "noto serif cjk", "source han", "wenquanyi"};
    std::string lower(family);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(kPrefixes.begin(), kPrefixes.end(),
                       [&](std::string_view prefix) { return lower.starts_with(prefix); });
}

std::string hexColor(const richtext::Color& color) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", color.red, color.green, color.blue);
    return buffer;
}

const char* justification(Alignment alignment) {
    switch (alignment) {
    case Alignment::Center:
        return "center";
    case Alignment::Right:
        return "right";
    case Alignment::Justify:
        return "both";
    case Alignment::Left:
        break;
    }
    return "left";
}

/// Displayed size in twips: the stored size, else the image's pixels at 96 dpi, else the
/// source size; one known side keeps the image's proportions; never wider than the text.
std::pair<std::int64_t, std::int64_t> displayTwips(const Picture& picture) {
    // With no readable pixel size the image counts as 96 × 64 pixels. For example, a 200 × 100
    // pixel image with no stored size becomes 3000 × 1500 twips, and a stored width of 6000 with
    // no height gives 6000 × 1500 / 3000 = 3000. A width over kTextWidthTwips scales both sides by
    // the same factor, and each side is at least 1.
    const auto pixels = imagePixelSize(picture.data);
    double naturalWidth = pixels ? pixels->width * kTwipsPerPixel : 96 * kTwipsPerPixel;
    double naturalHeight = pixels ? pixels->height * kTwipsPerPixel : 64 * kTwipsPerPixel;
    naturalWidth = std::max(naturalWidth, 1.0);
    naturalHeight = std::max(naturalHeight, 1.0);
    double width = picture.widthTwips;
    double height = picture.heightTwips;
    if (width <= 0 && height <= 0) {
        width = naturalWidth;
        height = naturalHeight;
    } else if (width <= 0) {
        width = height * naturalWidth / naturalHeight;
    } else if (height <= 0) {
        height = width * naturalHeight / naturalWidth;
    }
    if (width > DocxBody::kTextWidthTwips) {
        height = height * DocxBody::kTextWidthTwips / width;
        width = DocxBody::kTextWidthTwips;
    }
    return {std::max<std::int64_t>(1, static_cast<std::int64_t>(width)),
            std::max<std::int64_t>(1, static_cast<std::int64_t>(height))};
}

} // namespace

DocxBody::DocxBody() {
    m_xml.start("w:document");
    m_xml.attribute("xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    m_xml.attribute("xmlns:r",
                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    m_xml.attribute("xmlns:wp",
                    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
    m_xml.attribute("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    m_xml.attribute("xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    m_xml.start("w:body");
}

void DocxBody::typeText(std::string_view text) {
    open().runs.push_back(Run::makeText(std::string(text)));
}

void DocxBody::endParagraph() {
    // Calls open() first, so a paragraph end with nothing typed still writes an empty w:p.
    open();
    writeOpenParagraph();
}

void DocxBody::pageBreak() {
    OpenParagraph& paragraph = open();
    // Records the break as the number of runs so far. writeOpenParagraph emits it just before the
    // run at that index, or after the last run when nothing follows. Positions never decrease,
    // since runs only grow while a paragraph is open.
    paragraph.pageBreaks.push_back(paragraph.runs.size());
}

void DocxBody::paste(const richtext::Document& document) {
    // A table closes the open paragraph first, since w:tbl cannot sit inside w:p. The first pasted
    // paragraph joins the open one, each later paragraph starts anew, and the last stays open. The
    // open paragraph takes the pasted format only if it has none yet, as with a paragraph begun by
    // typed text.
    bool first = true;
    for (const richtext::Block& block : document.blocks) {
        if (const auto* table = std::get_if<richtext::Table>(&block)) {
            if (m_open)
                writeOpenParagraph();
            writeTable(*table);
        } else {
            const auto& paragraph = std::get<Paragraph>(block);
            if (!first && m_open)
                writeOpenParagraph();
            OpenParagraph& target = open();
            if (!target.formatted) {
                target.format = paragraph.format;
                target.formatted = true;
            }
            target.runs.insert(target.runs.end(), paragraph.runs.begin(), paragraph.runs.end());
        }
        first = false;
    }
}

DocxBody::OpenParagraph& DocxBody::open() {
    if (!m_open)
        m_open.emplace();
    return *m_open;
}

void DocxBody::writeOpenParagraph() {
    // Moved out and reset before writing, so any later open() starts a fresh paragraph.
    const OpenParagraph paragraph = std::move(*m_open);
    m_open.reset();
    m_xml.start("w:p");
    writeParagraphFormat(paragraph.format);
    auto pageBreak = paragraph.pageBreaks.begin();
    // i runs to runs.size() inclusive so breaks recorded after the last run are written. For
    // example, runs A and B with breaks at 0 and 2 give a page break, A, B and then a page break;
    // two breaks at one index give two breaks.
    for (std::size_t i = 0; i <= paragraph.runs.size(); ++i) {
        for (; pageBreak != paragraph.pageBreaks.end() && *pageBreak == i; ++pageBreak) {
            m_xml.start("w:r");
            m_xml.empty("w:br", "w:type", "page");
            m_xml.end();
        }
        if (i < paragraph.runs.size())
            writeRun(paragraph.runs[i]);
    }
    m_xml.end();
}

std::string DocxBody::finish() {
    // Pending text is written before the section properties, which come last in w:body.
    if (m_open)
        writeOpenParagraph();
    m_xml.start("w:sectPr");
    m_xml.start("w:pgSz");
    m_xml.attribute("w:w", std::int64_t{kPageWidthTwips});
    m_xml.attribute("w:h", std::int64_t{kPageHeightTwips});
    m_xml.end();
    m_xml.start("w:pgMar");
    for (const char* side : {"w:top", "w:bottom"})
        m_xml.attribute(side, std::int64_t{kMarginTopTwips});
    for (const char* side : {"w:left", "w:right"})
        m_xml.attribute(side, std::int64_t{kMarginSideTwips});
    m_xml.attribute("w:header", std::int64_t{851});
    m_xml.attribute("w:footer", std::int64_t{992});
    m_xml.attribute("w:gutter", std::int64_t{0});
    m_xml.end();
    m_xml.end(); // sectPr
    return m_xml.finish();
}

void DocxBody::writeParagraphFormat(const ParagraphFormat& format) {
    if (format == ParagraphFormat{})
        return;
    m_xml.start("w:pPr");
    if (format.spaceBefore || format.spaceAfter || format.lineSpacing) {
        m_xml.start("w:spacing");
        m_xml.attribute("w:before", std::int64_t{format.spaceBefore});
        m_xml.attribute("w:after", std::int64_t{format.spaceAfter});
        if (format.lineSpacing) {
            m_xml.attribute("w:line", std::int64_t{std::abs(format.lineSpacing)});
            m_xml.attribute("w:lineRule", format.lineSpacingMultiple ? "auto"
                                          : format.lineSpacing > 0   ? "atLeast"
                                                                     : "exact");
        }
        m_xml.end();
    }
    if (format.leftIndent || format.rightIndent || format.firstLineIndent) {
        m_xml.start("w:ind");
        m_xml.attribute("w:left", std::int64_t{format.leftIndent});
        m_xml.attribute("w:right", std::int64_t{format.rightIndent});
        // A negative first-line indent becomes a hanging indent of its magnitude, so -420 is
        // written as hanging 420.
        if (format.firstLineIndent >= 0)
            m_xml.attribute("w:firstLine", std::int64_t{format.firstLineIndent});
        else
            m_xml.attribute("w:hanging", std::int64_t{-format.firstLineIndent});
        m_xml.end();
    }
    if (format.alignment != Alignment::Left)
        m_xml.empty("w:jc", "w:val", justification(format.alignment));
    m_xml.end();
}

void DocxBody::writeParagraph(const Paragraph& paragraph) {
    m_xml.start("w:p");
    writeParagraphFormat(paragraph.format);
    for (const Run& run : paragraph.runs)
        writeRun(run);
    m_xml.end();
}

void DocxBody::writeRun(const Run& run) {
    // Line breaks and tabs go through writeText to become w:br and w:tab. A picture run with no
    // picture writes nothing, and one that is not an image writes the placeholder text.
    switch (run.kind) {
    case Run::Kind::Text:
        writeText(run.text, run.format);
        break;
    case Run::Kind::LineBreak:
        writeText("\n", run.format);
        break;
    case Run::Kind::Tab:
        writeText("\t", run.format);
        break;
    case Run::Kind::Picture:
        if (run.picture && run.picture->isImage())
            writePicture(run.picture);
        else if (run.picture)
            writeText(kPicturePlaceholder, run.format);
        break;
    }
}

// Writes one w:r whose properties are chosen for the whole text, with tabs and newlines split out
// between w:t pieces. flush moves start past the separator, so a\tb gives t(a), tab, t(b), and
// xml:space preserve keeps leading and trailing spaces. Empty text still writes a w:r holding only
// its properties.
void DocxBody::writeText(std::string_view text, const CharFormat& format) {
    m_xml.start("w:r");
    writeRunFormat(format, hasEastAsianText(text));
    std::size_t start = 0;
    const auto flush = [&](std::size_t end) {
        if (end > start) {
            m_xml.start("w:t");
            m_xml.attribute("xml:space", "preserve");
            m_xml.text(text.substr(start, end - start));
            m_xml.end();
        }
        start = end + 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t' || text[i] == '\n') {
            flush(i);
            m_xml.empty(text[i] == '\t' ? "w:tab" : "w:br");
        }
    }
    flush(text.size());
    m_xml.end();
}

void DocxBody::writeRunFormat(const CharFormat& format, bool eastAsianText) {
    // Skipped only for a default format without CJK text, since CJK text always gets the eastAsia
    // hint.
    if (format == CharFormat{} && !eastAsianText)
        return;
    m_xml.start("w:rPr");
    if (!format.fontFamily.empty() || eastAsianText) {
        m_xml.start("w:rFonts");
        // The family fills the Latin and complex-script slots. It fills eastAsia only when it is a
        // CJK family, so a Latin font does not claim the Chinese characters.
        if (!format.fontFamily.empty()) {
            for (const char* slot : {"w:ascii", "w:hAnsi", "w:cs"})
                m_xml.attribute(slot, format.fontFamily);
            if (isEastAsianFamily(format.fontFamily))
                m_xml.attribute("w:eastAsia", format.fontFamily);
        }
        if (eastAsianText)
            m_xml.attribute("w:hint", "eastAsia");
        m_xml.end();
    }
    if (format.bold)
        m_xml.empty("w:b");
    if (format.italic)
        m_xml.empty("w:i");
    if (format.strike)
        m_xml.empty("w:strike");
    if (format.color)
        m_xml.empty("w:color", "w:val", hexColor(*format.color));
    if (format.fontSizeHalfPoints > 0) {
        m_xml.empty("w:sz", "w:val", std::to_string(format.fontSizeHalfPoints));
        m_xml.empty("w:szCs", "w:val", std::to_string(format.fontSizeHalfPoints));
    }
    if (format.underline)
        m_xml.empty("w:u", "w:val", "single");
    // Written as shading fill rather than w:highlight, which takes only named colours, so any RGB
    // value is kept.
    if (format.highlight) {
        m_xml.start("w:shd");
        m_xml.attribute("w:val", "clear");
        m_xml.attribute("w:color", "auto");
        m_xml.attribute("w:fill", hexColor(*format.highlight));
        m_xml.end();
    }
    if (format.verticalAlign != richtext::VerticalAlign::Normal)
        m_xml.empty("w:vertAlign", "w:val",
                    format.verticalAlign == richtext::VerticalAlign::Superscript ? "superscript"
                                                                                 : "subscript");
    m_xml.end();
}

const DocxMedia& DocxBody::mediaFor(const std::shared_ptr<const Picture>& picture) {
    // Keyed by the picture's address: one picture object used twice shares an entry, while equal
    // data in separate objects gets separate entries. Each entry holds the shared_ptr, so the
    // address cannot be reused while it is mapped. The first picture gets rIdImage1 and
    // media/image1.png, or .jpeg for any non-PNG format. The returned reference into m_media stays
    // valid only until another entry is added.
    const auto [found, added] = m_mediaIndex.try_emplace(picture.get(), m_media.size());
    if (added) {
        const std::string number = std::to_string(m_media.size() + 1);
        const bool png = picture->format == Picture::Format::Png;
        m_media.push_back({"rIdImage" + number, "media/image" + number + (png ? ".png" : ".jpeg"),
                           png ? "image/png" : "image/jpeg", picture});
    }
    return m_media[found->second];
}

void DocxBody::writePicture(const std::shared_ptr<const Picture>& picture) {
    const DocxMedia& media = mediaFor(picture);
    const auto [width, height] = displayTwips(*picture);
    m_xml.start("w:r");
    m_xml.start("w:drawing");
    writeDrawing(media, width * kEmuPerTwip, height * kEmuPerTwip);
    m_xml.end();
    m_xml.end();
}

void DocxBody::writeDrawing(const DocxMedia& media, std::int64_t cx, std::int64_t cy) {
    // Drawing ids count from 1 within this body and serve both docPr and cNvPr. The extent is
    // repeated in a:ext, and noChangeAspect locks the proportions on resize.
    const std::int64_t id = ++m_drawings;
    const std::string name = "图片 " + std::to_string(id);
    m_xml.start("wp:inline");
    for (const char* distance : {"distT", "distB", "distL", "distR"})
        m_xml.attribute(distance, std::int64_t{0});
    m_xml.start("wp:extent");
    m_xml.attribute("cx", cx);
    m_xml.attribute("cy", cy);
    m_xml.end();
    m_xml.start("wp:docPr");
    m_xml.attribute("id", id);
    m_xml.attribute("name", name);
    m_xml.end();
    m_xml.start("wp:cNvGraphicFramePr");
    m_xml.empty("a:graphicFrameLocks", "noChangeAspect", "1");
    m_xml.end();
    m_xml.start("a:graphic");
    m_xml.start("a:graphicData");
    m_xml.attribute("uri", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    m_xml.start("pic:pic");
    m_xml.start("pic:nvPicPr");
    m_xml.start("pic:cNvPr");
    m_xml.attribute("id", id);
    m_xml.attribute("name", name);
    m_xml.end();
    m_xml.empty("pic:cNvPicPr");
    m_xml.end();
    m_xml.start("pic:blipFill");
    m_xml.empty("a:blip", "r:embed", media.relationId);
    m_xml.start("a:stretch");
    m_xml.empty("a:fillRect");
    m_xml.end();
    m_xml.end();
    m_xml.start("pic:spPr");
    m_xml.start("a:xfrm");
    m_xml.start("a:off");
    m_xml.attribute("x", std::int64_t{0});
    m_xml.attribute("y", std::int64_t{0});
    m_xml.end();
    m_xml.start("a:ext");
    m_xml.attribute("cx", cx);
    m_xml.attribute("cy", cy);
    m_xml.end();
    m_xml.end(); // xfrm
    m_xml.start("a:prstGeom");
    m_xml.attribute("prst", "rect");
    m_xml.empty("a:avLst");
    m_xml.end();
    m_xml.end(); // spPr
    m_xml.end(); // pic
    m_xml.end(); // graphicData
    m_xml.end(); // graphic
    m_xml.end(); // inline
}

void DocxBody::writeTable(const richtext::Table& table) {
    // A table without rows writes nothing. Grid columns come from the row with the most cells, the
    // first such row on a tie. A cell without a stored width uses cellWidthFallback for its row's
    // cell count. A cell with no paragraphs and a row with no cells each get an empty paragraph.
    if (table.rows.empty())
        return;
    const auto widest =
        std::max_element(table.rows.begin(), table.rows.end(), [](const auto& a, const auto& b) {
            return a.cells.size() < b.cells.size();
        });
    const auto width = [](const richtext::TableCell& cell, std::size_t cells) {
        return std::int64_t{cell.widthTwips > 0 ? cell.widthTwips
                                                : richtext::cellWidthFallback(cells)};
    };
    m_xml.start("w:tbl");
    writeTableProperties();
    m_xml.start("w:tblGrid");
    for (const auto& cell : widest->cells)
        m_xml.empty("w:gridCol", "w:w", std::to_string(width(cell, widest->cells.size())));
    m_xml.end();
    for (const richtext::TableRow& row : table.rows) {
        m_xml.start("w:tr");
        for (const richtext::TableCell& cell : row.cells) {
            m_xml.start("w:tc");
            m_xml.start("w:tcPr");
            m_xml.start("w:tcW");
            m_xml.attribute("w:w", width(cell, row.cells.size()));
            m_xml.attribute("w:type", "dxa");
            m_xml.end();
            m_xml.end();
            for (const Paragraph& paragraph : cell.paragraphs)
                writeParagraph(paragraph);
            if (cell.paragraphs.empty())
                m_xml.empty("w:p");
            m_xml.end(); // tc
        }
        if (row.cells.empty()) { // a row needs a cell
            m_xml.start("w:tc");
            m_xml.empty("w:p");
            m_xml.end();
        }
        m_xml.end(); // tr
    }
    m_xml.end(); // tbl
}

void DocxBody::writeTableProperties() {
    m_xml.start("w:tblPr");
    m_xml.start("w:tblW");
    // Width 0 of type auto leaves the table width to its columns. Each edge gets a single line of
    // size 4 eighths of a point, half a point. Fixed layout keeps the written widths instead of
    // fitting columns to their content.
    m_xml.attribute("w:w", std::int64_t{0});
    m_xml.attribute("w:type", "auto");
    m_xml.end();
    m_xml.start("w:tblBorders");
    for (const char* edge : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        m_xml.start(edge);
        m_xml.attribute("w:val", "single");
        m_xml.attribute("w:sz", std::int64_t{4});
        m_xml.attribute("w:space", std::int64_t{0});
        m_xml.attribute("w:color", "auto");
        m_xml.end();
    }
    m_xml.end();
    m_xml.start("w:tblLayout");
    m_xml.attribute("w:type", "fixed");
    m_xml.end();
    m_xml.end();
}

} // namespace tessaro::exporting
