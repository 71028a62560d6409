#include "ImportSession.h"

#include "XlsxWriter.h"

#include <fstream>
#include <iostream>

namespace tessaro::importing {

std::vector<std::pair<std::string, std::string>> ImportSession::chapterChoices() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [code, name] : m_importer.chapters())
        out.emplace_back(code, code + " " + name);
    return out;
}

const Preview& ImportSession::open(const std::filesystem::path& file) {
    m_parsed = readFile(file);
    m_read = true;
    if (m_parsed.readable()) {
        std::ifstream in(file, std::ios::binary);
        std::string head(4096, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        m_preview = m_importer.preview(m_parsed, m_target);
        m_preview.format = detectFormat(head, file);
    } else {
        m_preview = Preview{};
        m_preview.fileError = m_parsed.fileError;
    }
    return m_preview;
}

const Preview& ImportSession::setTarget(const std::string& chapterCode,
                                        const std::string& newChapterName) {
    m_target.chapterCode = chapterCode;
    m_target.newChapterName = newChapterName;
    if (m_read && m_parsed.readable()) {
        const Format format = m_preview.format;
        m_preview = m_importer.preview(m_parsed, m_target);
        m_preview.format = format;
    }
    return m_preview;
}

bool ImportSession::canImport(bool addDuplicates) const {
    if (!m_read || !m_preview.fileError.empty())
        return false;
    return (addDuplicates ? m_preview.questions : m_preview.questions - m_preview.duplicates) > 0;
}

std::string ImportSession::importCaption() const {
    return m_preview.refusals.empty() ? "导入" : "导入其余的题";
}

Importer::Outcome ImportSession::run(bool addDuplicates,
                                     const std::function<bool(int, int)>& progress) {
    Importer::Outcome outcome = m_importer.run(m_parsed, m_target, addDuplicates, progress);
    if (!outcome.detail.empty())
        std::cerr << "tessaro: import failed: " << outcome.detail << "\n";
    if (outcome.error.empty())
        setTarget(m_target.chapterCode, m_target.newChapterName); // the preview now sees them
    return outcome;
}

std::vector<std::vector<std::string>> templateRows() {
    return {{"题型", "题干", "选项A", "选项B", "选项C", "选项D", "选项E", "选项F", "答案", "解析",
             "章节", "考点"},
            {"单选", "项目区别于日常运营的最根本特征是（　）。", "临时性与独特性",
             "由高层管理者负责", "需要使用资金", "有明确的组织结构", "", "", "A",
             "项目是为创造独特成果而进行的临时性工作。", "", ""},
            {"判断", "项目的临时性是指项目的工期一定很短。", "", "", "", "", "", "", "错",
             "临时性指项目有明确的开始和结束，并不意味着工期短。", "", ""}};
}

std::string saveTemplate(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        std::filesystem::remove(file, ec);
    if (ext != ".csv") {
        const std::string error = writeXlsx(file, templateRows());
        if (!error.empty())
            std::cerr << "tessaro: template not written: " << error << "\n";
        return error.empty() ? std::string() : "无法写入模板文件";
    }
    std::ofstream out(file, std::ios::binary);
    out << "\xEF\xBB\xBF";
    for (const auto& row : templateRows()) {
        bool first = true;
        for (const auto& cell : row) {
            out << (first ? "" : ",");
            first = false;
            if (cell.find_first_of(",\"\n") != std::string::npos) {
                std::string quoted = "\"";
                for (char c : cell)
                    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                out << quoted << "\"";
            } else {
                out << cell;
            }
        }
        out << "\r\n";
    }
    return out ? std::string() : "无法写入模板文件";
}

} // namespace tessaro::importing
