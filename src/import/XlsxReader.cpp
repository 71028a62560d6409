// The template as an Excel workbook (.xlsx): the first sheet's rows, through libzip and libxml2.
#include "Readers.h"
#include "XmlSafety.h"

#include <cstdlib>
#include <optional>
#include <zip.h>

namespace tessaro::importing {

namespace {

/// Parts larger than this when unpacked are refused (a zip bomb).
constexpr zip_uint64_t kMaxPartBytes = 256ull << 20;

class Archive {
public:
    explicit Archive(std::string_view bytes) {
        zip_error_t error;
        zip_error_init(&error);
        m_source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (m_source) {
            m_zip = zip_open_from_source(m_source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
            if (!m_zip)
                zip_source_free(m_source);
        }
        zip_error_fini(&error);
    }
    ~Archive() {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool open() const { return m_zip != nullptr; }

    /// A part's bytes; nothing when missing, too large or damaged.
    std::optional<std::string> read(const std::string& name, std::string& problem) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(m_zip, name.c_str(), 0, &stat) != 0)
            return std::nullopt;
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxPartBytes) {
            problem = "工作簿中的“" + name + "”解压后太大";
            return std::nullopt;
        }
        zip_file_t* file = zip_fopen(m_zip, name.c_str(), 0);
        if (!file) {
            problem = "工作簿已损坏（" + name + "）";
            return std::nullopt;
        }
        std::string out(stat.size, '\0');
        zip_int64_t done = 0;
        while (done < static_cast<zip_int64_t>(stat.size)) {
            const zip_int64_t n = zip_fread(file, out.data() + done, stat.size - done);
            if (n <= 0)
                break;
            done += n;
        }
        zip_fclose(file);
        if (done != static_cast<zip_int64_t>(stat.size)) {
            problem = "工作簿已损坏（" + name + "）";
            return std::nullopt;
        }
        return out;
    }

private:
    zip_source_t* m_source = nullptr;
    zip_t* m_zip = nullptr;
};

/// Column index (0-based) of a cell reference "C12"; -1 when malformed.
int columnIndex(const std::string& ref) {
    int column = 0;
    std::size_t i = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
        column = column * 26 + (ref[i] - 'A' + 1);
        if (column > 100000)
            return -1;
    }
    return i == 0 ? -1 : column - 1;
}

std::string richString(const xmlNode* si) {
    // <si><t>text</t></si> or runs <si><r><t>..</t></r>...</si>; phonetic runs (rPh) are left out.
    std::string out;
    for (const xmlNode* c = si->children; c; c = c->next) {
        if (named(c, "t"))
            out += nodeText(c);
        else if (named(c, "r"))
            out += nodeText(child(c, "t"));
    }
    return out;
}

/// The path of the first sheet, from the workbook and its relationships.
std::string firstSheet(Archive& archive, std::string& problem) {
    const std::string fallback = "xl/worksheets/sheet1.xml";
    auto workbook = archive.read("xl/workbook.xml", problem);
    auto rels = archive.read("xl/_rels/workbook.xml.rels", problem);
    if (!workbook || !rels)
        return fallback;
    XmlDocument book = parseXml(*workbook, "工作簿");
    XmlDocument relations = parseXml(*rels, "工作簿");
    if (!book.doc || !relations.doc) {
        problem = !book.problem.empty() ? book.problem : relations.problem;
        return {};
    }
    const xmlNode* sheets = child(xmlDocGetRootElement(book.doc.get()), "sheets");
    const xmlNode* sheet = child(sheets, "sheet");
    if (!sheet)
        return fallback;
    std::string id;
    for (const xmlAttr* a = sheet->properties; a; a = a->next)
        if (std::string(reinterpret_cast<const char*>(a->name)) == "id")
            for (const xmlNode* text = a->children; text; text = text->next)
                if (text->content)
                    id += reinterpret_cast<const char*>(text->content);
    for (const xmlNode* r = xmlDocGetRootElement(relations.doc.get())->children; r; r = r->next)
        if (named(r, "Relationship") && attributeOf(r, "Id") == id) {
            std::string target = attributeOf(r, "Target");
            if (target.starts_with("/"))
                return target.substr(1);
            return "xl/" + target;
        }
    return fallback;
}

} // namespace

ParseResult readXlsx(std::string_view bytes) {
    Archive archive(bytes);
    if (!archive.open())
        return ParseResult::failed("不是完整的 Excel 工作簿（.xlsx），文件可能不完整或已损坏");
    std::string problem;
    const std::string sheetPath = firstSheet(archive, problem);
    if (!problem.empty())
        return ParseResult::failed(problem);
    std::vector<std::string> shared;
    if (auto strings = archive.read("xl/sharedStrings.xml", problem)) {
        XmlDocument doc = parseXml(*strings, "工作簿");
        if (!doc.doc)
            return ParseResult::failed(doc.problem);
        for (const xmlNode* si = xmlDocGetRootElement(doc.doc.get())->children; si; si = si->next)
            if (named(si, "si"))
                shared.push_back(richString(si));
    }
    if (!problem.empty())
        return ParseResult::failed(problem);
    auto sheetBytes = archive.read(sheetPath, problem);
    if (!sheetBytes)
        return ParseResult::failed(problem.empty() ? "工作簿中没有工作表" : problem);
    XmlDocument sheet = parseXml(*sheetBytes, "工作表");
    if (!sheet.doc)
        return ParseResult::failed(sheet.problem);
    const xmlNode* data = child(xmlDocGetRootElement(sheet.doc.get()), "sheetData");
    std::vector<TableRow> rows;
    int nextRow = 1;
    for (const xmlNode* r = data ? data->children : nullptr; r; r = r->next) {
        if (!named(r, "row"))
            continue;
        TableRow row;
        const std::string number = attributeOf(r, "r");
        row.line = number.empty() ? nextRow : std::atoi(number.c_str());
        if (row.line <= 0)
            row.line = nextRow;
        nextRow = row.line + 1;
        int position = 0;
        for (const xmlNode* c = r->children; c; c = c->next) {
            if (!named(c, "c"))
                continue;
            const std::string ref = attributeOf(c, "r");
            const int column = ref.empty() ? position : columnIndex(ref);
            if (column < 0)
                continue;
            if (column >= kMaxColumns)
                return ParseResult::failed("第 " + std::to_string(row.line) + " 行超过 " +
                                           std::to_string(kMaxColumns) + " 列，不是导入模板");
            position = column + 1;
            const std::string type = attributeOf(c, "t");
            std::string value;
            if (type == "inlineStr")
                value = richString(child(c, "is") ? child(c, "is") : c);
            else if (type == "s") {
                const long index = std::atol(nodeText(child(c, "v")).c_str());
                if (index >= 0 && index < static_cast<long>(shared.size()))
                    value = shared[index];
            } else
                value = nodeText(child(c, "v"));
            if (static_cast<int>(row.cells.size()) <= column)
                row.cells.resize(column + 1);
            row.cells[column] = std::move(value);
        }
        rows.push_back(std::move(row));
    }
    return readTemplateRows(rows);
}

} // namespace tessaro::importing
