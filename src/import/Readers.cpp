#include "Readers.h"

#include "Decoding.h"

#include <fstream>
#include <system_error>

namespace tessaro::importing {

namespace {

std::string lowerExtension(const std::filesystem::path& name) {
    std::string ext = name.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

bool hasAikenAnswer(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.size() >= 7) {
            std::string head(line.substr(0, 6));
            for (char& c : head)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            if (head == "ANSWER" && line.substr(6).find(':') != std::string_view::npos)
                return true;
        }
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return false;
}

} // namespace

const char* formatName(Format format) {
    switch (format) {
    case Format::Gift:
        return "GIFT";
    case Format::Aiken:
        return "Aiken";
    case Format::MoodleXml:
        return "Moodle XML";
    case Format::Csv:
        return "CSV 表格";
    case Format::Xlsx:
        return "Excel 表格";
    default:
        return "未知格式";
    }
}

Format detectFormat(std::string_view bytes, const std::filesystem::path& name) {
    if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06"))
        return Format::Xlsx;
    const std::string ext = lowerExtension(name);
    std::string_view head = bytes.substr(0, 4096);
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    while (!head.empty() && (head.front() == ' ' || head.front() == '\n' || head.front() == '\r' ||
                             head.front() == '\t'))
        head.remove_prefix(1);
    if (head.starts_with("<?xml") || head.starts_with("<quiz"))
        return Format::MoodleXml;
    if (ext == ".xlsx")
        return Format::Xlsx;
    if (ext == ".xml")
        return Format::MoodleXml;
    const auto text = decodeText(bytes.substr(0, 1 << 16));
    const std::string_view sample = text ? std::string_view(*text) : head;
    const std::string_view firstLine = sample.substr(0, sample.find('\n'));
    if (firstLine.find("题干") != std::string_view::npos &&
        firstLine.find("题型") != std::string_view::npos)
        return Format::Csv;
    if (ext == ".csv")
        return Format::Csv;
    if (ext == ".gift")
        return Format::Gift;
    if (sample.find('{') != std::string_view::npos && sample.find('}') != std::string_view::npos)
        return Format::Gift;
    if (hasAikenAnswer(sample))
        return Format::Aiken;
    if (ext == ".aiken")
        return Format::Aiken;
    return Format::Unknown;
}

ParseResult readBytes(std::string_view bytes, Format format) {
    switch (format) {
    case Format::Gift:
        return readGift(bytes);
    case Format::Aiken:
        return readAiken(bytes);
    case Format::MoodleXml:
        return readMoodleXml(bytes);
    case Format::Csv:
        return readCsv(bytes);
    case Format::Xlsx:
        return readXlsx(bytes);
    default:
        return ParseResult::failed(
            "无法识别文件格式：可以导入 GIFT、Aiken、Moodle XML 和试题模板（.xlsx、.csv）");
    }
}

ParseResult readFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return ParseResult::failed("找不到文件“" + file.filename().string() + "”");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return ParseResult::failed("无法读取文件“" + file.filename().string() + "”");
    if (size > kMaxFileBytes)
        return ParseResult::failed("文件有 " + std::to_string(size >> 20) + " MB，超过了 " +
                                   std::to_string(kMaxFileBytes >> 20) + " MB，不像是题目文件");
    std::ifstream in(file, std::ios::binary);
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return ParseResult::failed("无法读取文件“" + file.filename().string() + "”");
    return readBytes(bytes, detectFormat(bytes, file));
}

} // namespace tessaro::importing
