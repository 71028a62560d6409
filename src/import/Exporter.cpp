#include "Exporter.h"

#include "Decoding.h"
#include "ItemRules.h"
#include "RichContent.h"
#include "XlsxWriter.h"
#include "export/DocxSink.h"
#include "richtext/PlainText.h"
#include "richtext/RtfReader.h"
#include "store/DataModule.h"
#include "store/QuestionTypes.h"

#include <cstdio>
#include <fstream>

namespace tessaro::importing {

namespace t = store::types;

namespace {

richtext::Document documentOf(const store::Blob& rtf) {
    return richtext::readRtf(
               std::string_view(reinterpret_cast<const char*>(rtf.data()), rtf.size()))
        .document;
}

/// The option letter prefix "A．" of a paragraph's first text run, stripped; false when the
/// paragraph does not begin with the letter expected.
bool stripOptionPrefix(richtext::Paragraph& paragraph, char letter) {
    static const std::string kDots[] = {"．", ".", "、", ")"};
    for (auto& run : paragraph.runs) {
        if (run.kind != richtext::Run::Kind::Text)
            return false;
        std::string_view text = run.text;
        std::size_t blanks = 0;
        while (blanks < text.size() && text[blanks] == ' ')
            ++blanks;
        text.remove_prefix(blanks);
        if (text.empty())
            continue;
        if (text.front() != letter)
            return false;
        text.remove_prefix(1);
        for (const auto& dot : kDots)
            if (text.starts_with(dot)) {
                text.remove_prefix(dot.size());
                run.text = std::string(text);
                return true;
            }
        return false;
    }
    return false;
}

std::string shownKey(const store::ExportRow& row) {
    if (row.type == t::kTrueFalse)
        return row.key == "A" ? "对" : row.key == "B" ? "错" : row.key;
    if (store::isSelfAssessed(row.type))
        return "";
    return row.key;
}

std::string typeName(int type) {
    if (const auto* known = store::findQuestionType(type))
        return std::string(known->name);
    return std::to_string(type);
}

std::string giftEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '~':
        case '=':
        case '#':
        case '{':
        case '}':
        case ':':
        case '\\':
            out += '\\';
            out += c;
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string weight(int right) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.5g", 100.0 / right);
    return buffer;
}

} // namespace

ImportItem itemOfRow(const store::ExportRow& row) {
    ImportItem item;
    item.type = row.type;
    item.key = row.key;
    item.chapter = row.chapter;
    item.points = row.points;
    richtext::Document content = documentOf(row.content);
    if (store::isChoiceType(row.type) && row.optionCount > 0) {
        // The last optionCount paragraphs are the options when they carry the letters A, B, ….
        const int n = row.optionCount;
        const int first = static_cast<int>(content.blocks.size()) - n;
        bool split = first >= 0;
        std::vector<richtext::Document> options;
        for (int i = 0; split && i < n; ++i) {
            auto* paragraph = std::get_if<richtext::Paragraph>(&content.blocks[first + i]);
            richtext::Paragraph copy;
            if (paragraph)
                copy = *paragraph;
            if (!paragraph || !stripOptionPrefix(copy, static_cast<char>('A' + i))) {
                split = false;
                break;
            }
            richtext::Document option;
            option.blocks.push_back(std::move(copy));
            options.push_back(std::move(option));
        }
        if (split) {
            content.blocks.resize(first);
            item.options = std::move(options);
        } else {
            for (int i = 0; i < n; ++i)
                item.options.push_back(plainDocument(std::string(1, static_cast<char>('A' + i))));
        }
    }
    item.stem = std::move(content);
    if (row.explanation && !row.explanation->empty())
        item.explanation = documentOf(*row.explanation);
    return item;
}

std::string giftText(const std::vector<store::ExportRow>& rows) {
    std::string out = "// Tessaro 导出的试题（GIFT 格式）\n\n";
    for (const auto& row : rows) {
        const ImportItem item = itemOfRow(row);
        std::string stem = giftEscaped(plainOf(item.stem));
        std::string answers;
        if (store::isChoiceType(row.type)) {
            const int right = static_cast<int>(row.key.size());
            for (std::size_t i = 0; i < item.options.size(); ++i) {
                const bool isRight = row.key.find(static_cast<char>('A' + i)) != std::string::npos;
                const std::string text = giftEscaped(plainOf(item.options[i]));
                if (row.type == t::kSingleChoice)
                    answers += (isRight ? " =" : " ~") + text;
                else
                    answers += " ~%" + (isRight ? weight(right) : std::string("-100")) + "%" + text;
            }
        } else if (row.type == t::kTrueFalse) {
            answers = row.key == "A" ? "T" : "F";
        } else if (row.type == t::kFillInBlank) {
            answers = "=" + giftEscaped(row.key);
        }
        std::string feedback;
        if (item.explanation)
            feedback = "####" + giftEscaped(plainOf(*item.explanation));
        out += "::" + giftEscaped(row.id) + "::" + stem + "{" + answers + feedback + "}\n\n";
    }
    return out;
}

std::vector<std::vector<std::string>> templateTable(const std::vector<store::ExportRow>& rows) {
    std::vector<std::vector<std::string>> table;
    table.push_back({"题型", "题干", "选项A", "选项B", "选项C", "选项D", "选项E", "选项F", "答案",
                     "解析", "章节", "考点"});
    for (const auto& row : rows) {
        const ImportItem item = itemOfRow(row);
        std::vector<std::string> cells{typeName(row.type), plainOf(item.stem)};
        for (int i = 0; i < kMaxOptions; ++i)
            cells.push_back(i < static_cast<int>(item.options.size()) ? plainOf(item.options[i])
                                                                      : "");
        cells.push_back(shownKey(row));
        cells.push_back(item.explanation ? plainOf(*item.explanation) : "");
        cells.push_back(row.chapterName);
        std::string points;
        for (const auto& point : row.points)
            points += (points.empty() ? "" : ",") + point;
        cells.push_back(points);
        table.push_back(std::move(cells));
    }
    return table;
}

std::string templateCsv(const std::vector<store::ExportRow>& rows) {
    std::string out = "\xEF\xBB\xBF";
    for (const auto& cells : templateTable(rows)) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i ? "," : "") + csvCell(cells[i]);
        out += "\r\n";
    }
    return out;
}

std::string writeWrongBook(const std::filesystem::path& file, const std::string& title,
                           const std::vector<store::ExportRow>& rows, AnswerPlacement placement) {
    exporting::DocxSink sink(title);
    playWrongBook(sink, title, rows, placement);
    return sink.write(file);
}

void playWrongBook(exporting::DocumentSink& sink, const std::string& title,
                   const std::vector<store::ExportRow>& rows, AnswerPlacement placement) {
    sink.typeText(title + "（共 " + std::to_string(rows.size()) + " 道）");
    sink.typeParagraph();
    auto answerOf = [&](std::size_t i) {
        const auto& row = rows[i];
        const std::string key = shownKey(row);
        sink.typeText(key.empty() ? "答案：（自我评判）" : "答案：" + key);
        sink.typeParagraph();
        if (row.explanation && !row.explanation->empty()) {
            sink.typeText("解析：");
            sink.pasteRichText(documentOf(*row.explanation));
            sink.typeParagraph();
        }
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sink.typeText(std::to_string(i + 1) + "．【" + typeName(rows[i].type) + "】" +
                      (rows[i].chapterName.empty() ? "" : rows[i].chapterName + "　"));
        sink.typeParagraph();
        sink.pasteRichText(documentOf(rows[i].content));
        sink.typeParagraph();
        if (placement == AnswerPlacement::BesideEachQuestion)
            answerOf(i);
    }
    if (placement == AnswerPlacement::AfterPageBreak) {
        sink.insertPageBreak();
        sink.typeText("答案与解析");
        sink.typeParagraph();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            sink.typeText(std::to_string(i + 1) + "．");
            answerOf(i);
        }
    }
}

ExportResult exportQuestions(store::DataModule& module, const ExportRequest& request) {
    ExportResult result;
    try {
        const auto rows = store::QuestionStore(module).exportRows(request.filter);
        result.questions = static_cast<int>(rows.size());
        if (rows.empty()) {
            result.nothingToExport = true;
            result.saved.error = "没有符合条件的题目";
            return result;
        }
        std::string ext = request.extension;
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        exporting::NewFile::Writer writer;
        if (ext == ".docx") {
            writer = [&](const std::filesystem::path& file) {
                return writeWrongBook(file, request.stem, rows, request.placement);
            };
        } else if (ext == ".xlsx") {
            writer = [&](const std::filesystem::path& file) {
                return writeXlsx(file, templateTable(rows));
            };
        } else {
            const std::string text = ext == ".csv" ? templateCsv(rows) : giftText(rows);
            writer = [text](const std::filesystem::path& file) {
                std::ofstream out(file, std::ios::binary);
                out << text;
                return out ? std::string() : std::string("write failed");
            };
        }
        result.saved = exporting::NewFile::save(
            request.folder, exporting::NewFile::stemFor(request.stem), ext, writer);
    } catch (const std::exception& error) {
        result.saved.error = error.what();
    }
    return result;
}

} // namespace tessaro::importing
