// The .docx written for a paper, checked without a word processor: the parts a word processor
// needs, well-formed XML, every text in order, formatting, the table and the picture.
#include "ExportSamples.h"
#include "export/DocxSink.h"
#include "export/ImageSize.h"
#include "export/PaperSequence.h"
#include "export/XmlWriter.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace exporting = tessaro::exporting;
namespace richtext = tessaro::richtext;
namespace store = tessaro::store;
namespace support = tessaro::testing;
using support::TemporaryFolder;

namespace {

// Parses a part with network access off and libxml's warnings and errors silenced, so a malformed
// part only shows up as a null doc. Copying is deleted so that each parsed tree is freed by
// exactly one destructor.
struct XmlDocument {
    xmlDocPtr doc = nullptr;
    explicit XmlDocument(const std::string& text)
        : doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "part.xml", nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR)) {}
    ~XmlDocument() { xmlFreeDoc(doc); }
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
};

// Keeps the namespace prefix, unlike a bare local name, so "w:t" matches only elements written
// with the w prefix.
std::string name(xmlNodePtr node) {
    std::string prefix = node->ns && node->ns->prefix
                             ? reinterpret_cast<const char*>(node->ns->prefix) + std::string(":")
                             : "";
    return prefix + reinterpret_cast<const char*>(node->name);
}

/// Texts of the w:t elements in document order.
void collectTexts(xmlNodePtr node, std::vector<std::string>& texts) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (name(node) == "w:t") {
            xmlChar* content = xmlNodeGetContent(node);
            texts.emplace_back(reinterpret_cast<const char*>(content));
            xmlFree(content);
        }
        collectTexts(node->children, texts);
    }
}

/// True when every expected text occurs in the document text, one after the other.
::testing::AssertionResult inOrder(const std::string& text,
                                   const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& piece : expected) {
        const auto found = text.find(piece, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << piece << "\" missing after byte " << at;
        at = found + piece.size();
    }
    return ::testing::AssertionSuccess();
}

class DocxPackageTest : public ::testing::Test {
protected:
    // The paper is played into a DocxSink and written to a fresh file. An empty string from
    // write() means success, and a failed ASSERT here stops the test before any part is read. The
    // zip entries are then kept by name, with the main document copied out.
    void SetUp() override {
        exporting::DocxSink sink(paper.title);
        exporting::PaperSequence(paper, sink).play();
        file = folder.path() / "paper.docx";
        ASSERT_EQ(sink.write(file), "");
        parts = support::readZip(file);
        document = parts["word/document.xml"];
    }

    // The folder's destructor removes the written .docx along with it.
    store::PaperExportData paper = support::richPaper();
    TemporaryFolder folder;
    std::filesystem::path file;
    std::map<std::string, std::string> parts;
    std::string document;
};

// The image must be stored under word/media byte for byte as the sample PNG. The content types and
// root relationships must point at the main document part.
TEST_F(DocxPackageTest, HoldsThePartsAWordProcessorNeeds) {
    for (const char* part :
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
          "word/styles.xml", "word/settings.xml", "word/fontTable.xml", "docProps/core.xml",
          "docProps/app.xml", "word/media/image1.png"})
        EXPECT_TRUE(parts.contains(part)) << part;
    const auto png = support::samplePng();
    EXPECT_EQ(parts["word/media/image1.png"], std::string(png.begin(), png.end()));
    EXPECT_NE(parts["[Content_Types].xml"].find("document.main+xml"), std::string::npos);
    EXPECT_NE(parts["_rels/.rels"].find("Target=\"word/document.xml\""), std::string::npos);
}

// PNG entries are binary, and every other part must parse as XML.
TEST_F(DocxPackageTest, EveryXmlPartIsWellFormed) {
    for (const auto& [part, content] : parts) {
        if (part.ends_with(".png"))
            continue;
        XmlDocument xml(content);
        EXPECT_NE(xml.doc, nullptr) << part;
    }
}

TEST_F(DocxPackageTest, ShowsEveryTextOfTheSequenceInOrder) {
    XmlDocument xml(document);
    ASSERT_NE(xml.doc, nullptr);
    std::vector<std::string> texts;
    collectTexts(xmlDocGetRootElement(xml.doc), texts);
    std::string all;
    // The texts are joined so that a string split across several runs still matches as one piece.
    for (const std::string& text : texts)
        all += text;
    EXPECT_TRUE(inOrder(all, support::expectedTexts(paper)));
}

TEST_F(DocxPackageTest, KeepsFormattingTableAndPicture) {
    // Each snippet follows from formattedDocument(): colour 200,0,0 is C80000, highlight 255,255,0
    // is FFFF00, 28 half-points is sz 28, a first-line indent of -360 is hanging 360, and each
    // cell width of 2000 gives a gridCol.
    for (const char* markup : {"<w:jc w:val=\"center\"/>",
                               "<w:b/>",
                               "<w:i/>",
                               "<w:u w:val=\"single\"/>",
                               "<w:strike/>",
                               "<w:color w:val=\"C80000\"/>",
                               "w:fill=\"FFFF00\"",
                               "<w:vertAlign w:val=\"superscript\"/>",
                               "<w:vertAlign w:val=\"subscript\"/>",
                               "<w:sz w:val=\"28\"/>",
                               "w:eastAsia=\"黑体\"",
                               "w:hint=\"eastAsia\"",
                               "w:ascii=\"Times New Roman\"",
                               "w:hanging=\"360\"",
                               "<w:br/>",
                               "<w:tab/>",
                               "<w:br w:type=\"page\"/>",
                               "<w:tbl>",
                               "<w:gridCol w:w=\"2000\"/>",
                               "r:embed=\"rIdImage1\""})
        EXPECT_NE(document.find(markup), std::string::npos) << markup;
    // 1 × 0.75 inch, in EMU.
    EXPECT_NE(document.find("<wp:extent cx=\"914400\" cy=\"685800\"/>"), std::string::npos);
    EXPECT_NE(parts["word/_rels/document.xml.rels"].find("Target=\"media/image1.png\""),
              std::string::npos);
    // The East Asian default font appears in styles.xml, not only in the runs that name 黑体.
    EXPECT_NE(parts["word/styles.xml"].find("w:eastAsia=\"宋体\""), std::string::npos);
}

// The title holds markup characters, the control bytes 0x01 and 0x7F, and the lone byte 0xFF,
// which is not valid UTF-8. The expected text keeps the markup as literal characters and 0x7F,
// drops 0x01, and turns 0xFF into U+FFFD (EF BF BD).
TEST(DocxSink, EscapesTextAndDropsWhatXmlCannotCarry) {
    TemporaryFolder folder;
    const std::string title = "<a href=\"x\">&amp;'\x01\x7F'\xFF";
    exporting::DocxSink sink(title);
    sink.typeText(title);
    sink.typeParagraph();
    ASSERT_EQ(sink.write(folder.path() / "x.docx"), "");
    auto parts = support::readZip(folder.path() / "x.docx");
    // The title goes both into the body, as typed text, and into docProps/core.xml. The root's
    // content concatenates all descendant text, so the title must come first in both parts.
    for (const char* part : {"word/document.xml", "docProps/core.xml"}) {
        XmlDocument xml(parts[part]);
        ASSERT_NE(xml.doc, nullptr) << part;
        xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(xml.doc));
        EXPECT_TRUE(std::string(reinterpret_cast<const char*>(content))
                        .starts_with("<a href=\"x\">&amp;'\x7F'\xEF\xBF\xBD"))
            << part;
        xmlFree(content);
    }
}

// A WMF picture is not embedded: only the placeholder text appears, and no entry under word/media
// is written.
TEST(DocxSink, PicturesThatAreNotPngOrJpegBecomeThePlaceholder) {
    TemporaryFolder folder;
    richtext::Picture metafile;
    metafile.format = richtext::Picture::Format::Wmf;
    metafile.data = {1, 2, 3};
    richtext::Document document;
    document.blocks.push_back(richtext::Paragraph{{}, {richtext::Run::makePicture(metafile)}});
    exporting::DocxSink sink("t");
    sink.pasteRichText(document);
    ASSERT_EQ(sink.write(folder.path() / "p.docx"), "");
    auto parts = support::readZip(folder.path() / "p.docx");
    EXPECT_NE(parts["word/document.xml"].find("[图片]"), std::string::npos);
    EXPECT_EQ(std::count_if(parts.begin(), parts.end(),
                            [](const auto& p) { return p.first.starts_with("word/media/"); }),
              0);
}

// write() refuses an existing path and returns a non-empty message, leaving the old content
// untouched.
TEST(DocxSink, WritingOverAnExistingFileFails) {
    TemporaryFolder folder;
    const auto file = folder.path() / "taken.docx";
    std::ofstream(file) << "keep me";
    exporting::DocxSink sink("t");
    EXPECT_NE(sink.write(file), "");
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
}

// size is empty when the header cannot be read.
struct SizeCase {
    const char* name;
    std::vector<std::uint8_t> data;
    std::optional<std::pair<int, int>> size;
};

class ImageSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageSizeTest, ReadsTheHeader) {
    const auto size = exporting::imagePixelSize(GetParam().data);
    // Presence must agree before the values are compared, so a wrong success or a wrong failure is
    // reported as such.
    ASSERT_EQ(size.has_value(), GetParam().size.has_value());
    if (size) {
        EXPECT_EQ(std::make_pair(size->width, size->height), *GetParam().size);
    }
}

// PngCutShort stops right after the signature, so no size can be read. JpegWithoutFrame ends after
// its APP0 segment with no frame marker. GIF data is neither format and yields no size.
INSTANTIATE_TEST_SUITE_P(
    Headers, ImageSizeTest,
    ::testing::Values(
        SizeCase{"Png", support::samplePng(), std::make_pair(32, 24)},
        SizeCase{"PngCutShort", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}, std::nullopt},
        // SOI, an APP0 segment of 4 bytes, then a baseline frame of 300 × 200.
        SizeCase{"Jpeg",
                 {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08,
                  0x00, 0xC8, 0x01, 0x2C, 0x03},
                 std::make_pair(300, 200)},
        SizeCase{
            "JpegWithoutFrame", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00}, std::nullopt},
        SizeCase{"Neither", {'G', 'I', 'F', '8', '9', 'a'}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
