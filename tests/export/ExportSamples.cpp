/*
 * Builds the shared fixtures for the export tests: a small PNG, a rich-text document that uses
 * every character and paragraph format, a table and a picture, and a two-question paper whose
 * first question stores that document as RTF. expectedTexts replays a paper through a
 * RecordingSink to derive the texts a written document must contain, in order. TemporaryFolder
 * gives each test a fresh folder that is removed afterwards, and readZip loads every entry of a
 * written package by name.
 */
#include "ExportSamples.h"

#include "export/PaperSequence.h"
#include "export/RecordingSink.h"
#include "richtext/DocumentBuilder.h"
#include "richtext/RtfWriter.h"

#include <algorithm>
#include <random>
#include <zip.h>

namespace tessaro::testing {

using richtext::CharFormat;
using richtext::Color;

// DocxPackageTest compares the embedded image with these bytes, and ImageSizeTest expects them to
// read as 32 × 24.
std::vector<std::uint8_t> samplePng() {
    return {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
            0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x18, 0x08, 0x02,
            0x00, 0x00, 0x00, 0x14, 0x31, 0x68, 0x63, 0x00, 0x00, 0x00, 0x2f, 0x49, 0x44,
            0x41, 0x54, 0x78, 0xda, 0x63, 0xb8, 0x60, 0x60, 0x40, 0x12, 0x32, 0x48, 0xb8,
            0x40, 0x12, 0x62, 0x18, 0xb5, 0x60, 0xd4, 0x82, 0x51, 0x0b, 0x46, 0x2d, 0x20,
            0xc2, 0x02, 0x52, 0x35, 0x90, 0xea, 0xa0, 0x51, 0x0b, 0x46, 0x2d, 0x18, 0xb5,
            0x60, 0xd4, 0x02, 0x22, 0x10, 0x00, 0x2f, 0x4d, 0xd8, 0x2e, 0x63, 0x96, 0xa9,
            0xb6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
}

// Stores the document as the bytes of its RTF text, as the content blob of an exported question.
store::Blob rtfBlob(const richtext::Document& document) {
    const std::string rtf = richtext::writeRtf(document);
    return store::Blob(rtf.begin(), rtf.end());
}

store::Blob textBlob(std::string_view text) {
    return store::Blob(text.begin(), text.end());
}

// Each run carries one format that DocxPackageTest looks for in the written markup; for example,
// fontSizeHalfPoints 28 is expected as w:sz 28.
richtext::Document formattedDocument() {
    richtext::DocumentBuilder b;
    b.paragraph({.alignment = richtext::Alignment::Center})
        .text("项目经理", CharFormat{.fontFamily = "黑体", .fontSizeHalfPoints = 28, .bold = true})
        .text("应当", CharFormat{.italic = true, .underline = true})
        .text("删除线", CharFormat{.strike = true, .color = Color{200, 0, 0}})
        .text("重点", CharFormat{.highlight = Color{255, 255, 0}})
        .text("m")
        .text("2", CharFormat{.verticalAlign = richtext::VerticalAlign::Superscript})
        .text("H")
        .text("2", CharFormat{.verticalAlign = richtext::VerticalAlign::Subscript})
        .text("O");
    // A left indent of 720 with a first-line indent of -360 is expected to be written as
    // w:hanging="360".
    b.paragraph({.leftIndent = 720, .firstLineIndent = -360})
        .text("第一行")
        .lineBreak()
        .text("第二行")
        .tab()
        .text("Latin text", CharFormat{.fontFamily = "Times New Roman"});
    // Each beginCell opens the next cell of the row, and each 2000 width is expected to appear as
    // a gridCol of 2000.
    b.beginTable().beginRow().beginCell(2000).text("工作").beginCell(2000).text("工期");
    b.beginRow().beginCell(2000).text("设计").beginCell(2000).text("5天").endTable();
    richtext::Picture picture;
    picture.format = richtext::Picture::Format::Png;
    picture.data = samplePng();
    // 1440 × 1080 twips is 1 × 0.75 inch, which the package test expects as an extent of 914400 ×
    // 685800 EMU.
    picture.widthTwips = 1440;
    picture.heightTwips = 1080;
    b.paragraph().text("见图：").picture(picture).text("（示意）");
    return b.build();
}

namespace {

store::ExportQuestion question(std::string id, int type, std::string answer, store::Blob content) {
    store::ExportQuestion q;
    q.id = std::move(id);
    q.type = type;
    q.answer = std::move(answer);
    q.content = std::move(content);
    return q;
}

} // namespace

// The first question carries RTF content, an explanation and two points, the second without a
// source. The second question has plain-text content and a stem.
store::PaperExportData richPaper() {
    store::PaperExportData paper;
    paper.title = "2026年05月20日模拟试卷一[1]";
    paper.types = {{61, {"单选题", 50, 1}}, {66, {"多选题", 30, 2}}};
    auto first = question("Q30010100001", 61, "B", rtfBlob(formattedDocument()));
    first.explanation = textBlob("依据进度计划的编制要求。");
    first.hasPoints = true;
    first.points = {{"AB0101000001", "第12条", "建设工程质量管理条例",
                     textBlob("施工单位应当对工程质量负责。")},
                    {"KL0101000002", "第3条", std::nullopt, textBlob("没有来源的条文。")}};
    auto second = question("G300101000000001-01", 66, "ACD", textBlob("下列说法正确的有（ ）。"));
    second.stem = textBlob("背景材料：某项目……");
    paper.questions = {first, second};
    return paper;
}

// Steps without a colon carry no text and are skipped. The rest of each step after its first colon
// is cut at newlines and tabs, because those become break and tab elements rather than text. For
// "x:第一行\n第二行", this yields 第一行 and 第二行, and empty pieces are dropped.
std::vector<std::string> expectedTexts(const store::PaperExportData& paper) {
    exporting::RecordingSink sink;
    exporting::PaperSequence(paper, sink).play();
    std::vector<std::string> texts;
    for (const std::string& step : sink.steps()) {
        const auto colon = step.find(':');
        if (colon == std::string::npos)
            continue;
        std::string rest = step.substr(colon + 1);
        std::size_t start = 0;
        // Running i up to size() flushes the piece after the last separator.
        for (std::size_t i = 0; i <= rest.size(); ++i) {
            if (i == rest.size() || rest[i] == '\n' || rest[i] == '\t') {
                if (i > start)
                    texts.push_back(rest.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    return texts;
}

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    // Two random numbers make it unlikely that tests running at the same time pick the same
    // folder.
    m_path = std::filesystem::temp_directory_path() /
             ("tessaro-export-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TemporaryFolder::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Returns an empty map if the archive cannot be opened, and skips entries that cannot be opened or
// described. Each entry is read whole into a string keyed by its name in the archive.
std::map<std::string, std::string> readZip(const std::filesystem::path& file) {
    std::map<std::string, std::string> entries;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_file_t* entry = zip_fopen_index(archive, i, 0);
        if (!entry || zip_stat_index(archive, i, 0, &stat) < 0)
            continue;
        std::string data(stat.size, '\0');
        zip_fread(entry, data.data(), stat.size);
        zip_fclose(entry);
        entries[stat.name] = std::move(data);
    }
    zip_close(archive);
    return entries;
}

} // namespace tessaro::testing
