#include "DocxPackage.h"

#include "XmlWriter.h"
#include "ZipWriter.h"

namespace tessaro::exporting {

namespace {

constexpr const char* kRelationshipBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kDefaultLatinFont = "Times New Roman";
constexpr const char* kDefaultChineseFont = "宋体";
constexpr int kDefaultSizeHalfPoints = 21; // 10.5 pt

void relationship(XmlWriter& xml, const std::string& id, const std::string& type,
                  const std::string& target) {
    xml.start("Relationship");
    xml.attribute("Id", id);
    xml.attribute("Type", type.starts_with("http") ? type : kRelationshipBase + type);
    xml.attribute("Target", target);
    xml.end();
}

void contentType(XmlWriter& xml, const char* element, const char* key, const std::string& part,
                 const std::string& type) {
    xml.start(element);
    xml.attribute(key, part);
    xml.attribute("ContentType", type);
    xml.end();
}

void wordRoot(XmlWriter& xml, const char* element) {
    xml.start(element);
    xml.attribute("xmlns:w", kWordNamespace);
}

} // namespace

DocxPackage::DocxPackage(std::string title, std::string body, std::vector<DocxMedia> media)
    : m_title(std::move(title)), m_body(std::move(body)), m_media(std::move(media)) {}

std::string DocxPackage::write(const std::filesystem::path& file) const {
    const std::string parts[] = {
        contentTypes(), packageRelationships(), documentRelationships(), styles(), settings(),
        fontTable(),    coreProperties(),       appProperties()};
    std::vector<ZipEntry> entries = {
        {"[Content_Types].xml", parts[0]}, {"_rels/.rels", parts[1]},
        {"word/document.xml", m_body},     {"word/_rels/document.xml.rels", parts[2]},
        {"word/styles.xml", parts[3]},     {"word/settings.xml", parts[4]},
        {"word/fontTable.xml", parts[5]},  {"docProps/core.xml", parts[6]},
        {"docProps/app.xml", parts[7]},
    };
    for (const DocxMedia& media : m_media) {
        const auto& data = media.picture->data;
        entries.push_back(
            {"word/" + media.partName,
             std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
             false}); // already compressed
    }
    return writeZip(file, entries);
}

std::string DocxPackage::contentTypes() const {
    XmlWriter xml;
    xml.start("Types");
    xml.attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    contentType(xml, "Default", "Extension", "rels",
                "application/vnd.openxmlformats-package.relationships+xml");
    contentType(xml, "Default", "Extension", "xml", "application/xml");
    contentType(xml, "Default", "Extension", "png", "image/png");
    contentType(xml, "Default", "Extension", "jpeg", "image/jpeg");
    const std::string word = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    contentType(xml, "Override", "PartName", "/word/document.xml", word + "document.main+xml");
    contentType(xml, "Override", "PartName", "/word/styles.xml", word + "styles+xml");
    contentType(xml, "Override", "PartName", "/word/settings.xml", word + "settings+xml");
    contentType(xml, "Override", "PartName", "/word/fontTable.xml", word + "fontTable+xml");
    contentType(xml, "Override", "PartName", "/docProps/core.xml",
                "application/vnd.openxmlformats-package.core-properties+xml");
    contentType(xml, "Override", "PartName", "/docProps/app.xml",
                "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    return xml.finish();
}

std::string DocxPackage::packageRelationships() {
    XmlWriter xml;
    xml.start("Relationships");
    xml.attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    relationship(xml, "rId1", "officeDocument", "word/document.xml");
    relationship(xml, "rId2",
                 "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                 "core-properties",
                 "docProps/core.xml");
    relationship(xml, "rId3", "extended-properties", "docProps/app.xml");
    return xml.finish();
}

std::string DocxPackage::documentRelationships() const {
    XmlWriter xml;
    xml.start("Relationships");
    xml.attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    relationship(xml, "rId1", "styles", "styles.xml");
    relationship(xml, "rId2", "settings", "settings.xml");
    relationship(xml, "rId3", "fontTable", "fontTable.xml");
    for (const DocxMedia& media : m_media)
        relationship(xml, media.relationId, "image", media.partName);
    return xml.finish();
}

std::string DocxPackage::styles() {
    XmlWriter xml;
    wordRoot(xml, "w:styles");
    xml.start("w:docDefaults");
    xml.start("w:rPrDefault");
    xml.start("w:rPr");
    xml.start("w:rFonts");
    for (const char* slot : {"w:ascii", "w:hAnsi", "w:cs"})
        xml.attribute(slot, kDefaultLatinFont);
    xml.attribute("w:eastAsia", kDefaultChineseFont);
    xml.end();
    xml.empty("w:sz", "w:val", std::to_string(kDefaultSizeHalfPoints));
    xml.empty("w:szCs", "w:val", std::to_string(kDefaultSizeHalfPoints));
    xml.start("w:lang");
    xml.attribute("w:val", "en-US");
    xml.attribute("w:eastAsia", "zh-CN");
    xml.end();
    xml.end(); // rPr
    xml.end(); // rPrDefault
    xml.start("w:pPrDefault");
    xml.start("w:pPr");
    xml.start("w:spacing");
    xml.attribute("w:after", "0");
    xml.attribute("w:line", "240");
    xml.attribute("w:lineRule", "auto");
    xml.end();
    xml.end();
    xml.end(); // pPrDefault
    xml.end(); // docDefaults
    xml.start("w:style");
    xml.attribute("w:type", "paragraph");
    xml.attribute("w:default", "1");
    xml.attribute("w:styleId", "Normal");
    xml.empty("w:name", "w:val", "Normal");
    xml.empty("w:qFormat");
    xml.end();
    return xml.finish();
}

std::string DocxPackage::settings() {
    XmlWriter xml;
    wordRoot(xml, "w:settings");
    xml.empty("w:defaultTabStop", "w:val", "420");
    xml.empty("w:characterSpacingControl", "w:val", "compressPunctuation");
    xml.start("w:compat");
    xml.start("w:compatSetting");
    xml.attribute("w:name", "compatibilityMode");
    xml.attribute("w:uri", "http://schemas.microsoft.com/office/word");
    xml.attribute("w:val", "15");
    xml.end();
    xml.end();
    return xml.finish();
}

std::string DocxPackage::fontTable() {
    XmlWriter xml;
    wordRoot(xml, "w:fonts");
    xml.start("w:font");
    xml.attribute("w:name", kDefaultChineseFont);
    xml.empty("w:altName", "w:val", "SimSun");
    xml.empty("w:charset", "w:val", "86");
    xml.empty("w:family", "w:val", "auto");
    xml.empty("w:pitch", "w:val", "variable");
    xml.end();
    xml.start("w:font");
    xml.attribute("w:name", kDefaultLatinFont);
    xml.empty("w:charset", "w:val", "00");
    xml.empty("w:family", "w:val", "roman");
    xml.empty("w:pitch", "w:val", "variable");
    xml.end();
    return xml.finish();
}

std::string DocxPackage::coreProperties() const {
    XmlWriter xml;
    xml.start("cp:coreProperties");
    xml.attribute("xmlns:cp",
                  "http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    xml.attribute("xmlns:dc", "http://purl.org/dc/elements/1.1/");
    xml.start("dc:title");
    xml.text(m_title);
    xml.end();
    xml.start("dc:creator");
    xml.text("Tessaro");
    xml.end();
    return xml.finish();
}

std::string DocxPackage::appProperties() {
    XmlWriter xml;
    xml.start("Properties");
    xml.attribute("xmlns",
                  "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
    xml.start("Application");
    xml.text("Tessaro");
    xml.end();
    return xml.finish();
}

} // namespace tessaro::exporting
