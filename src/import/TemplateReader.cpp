// The spreadsheet template: a header row naming the columns, then one question per row.
#include "Decoding.h"
#include "ItemRules.h"
#include "Readers.h"
#include "RichContent.h"
#include "store/QuestionTypes.h"

#include <algorithm>
#include <array>
#include <map>

namespace tessaro::importing {

namespace t = store::types;

namespace {

enum Column {
    kType,
    kStem,
    kOptionA,
    kAnswer = kOptionA + kMaxOptions,
    kExplanation,
    kChapter,
    kPoints,
    kColumnCount
};

/// The column a header cell names, or -1.
int columnOf(const std::string& header) {
    std::string name;
    for (char c : trim(header))
        if (c != ' ')
            name += c;
    static const std::map<std::string, int> kNames{
        {"题型", kType},       {"类型", kType},        {"题干", kStem},
        {"题目", kStem},       {"试题", kStem},        {"答案", kAnswer},
        {"正确答案", kAnswer}, {"解析", kExplanation}, {"答案解析", kExplanation},
        {"章节", kChapter},    {"考点", kPoints},      {"知识点", kPoints}};
    if (auto found = kNames.find(name); found != kNames.end())
        return found->second;
    for (int i = 0; i < kMaxOptions; ++i) {
        const char letter[2] = {static_cast<char>('A' + i), 0};
        const char lowerLetter[2] = {static_cast<char>('a' + i), 0};
        if (name == std::string("选项") + letter || name == std::string("选项") + lowerLetter ||
            name == letter)
            return kOptionA + i;
    }
    return -1;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    std::string_view rest = text;
    static constexpr std::string_view kWide[] = {"，", "；", "、"};
    auto flush = [&] {
        std::string value = trim(current);
        if (!value.empty())
            out.push_back(std::move(value));
        current.clear();
    };
    while (!rest.empty()) {
        bool separator = false;
        for (auto wide : kWide)
            if (rest.starts_with(wide)) {
                rest.remove_prefix(wide.size());
                separator = true;
                break;
            }
        if (!separator && (rest.front() == ',' || rest.front() == ';' || rest.front() == '\n')) {
            rest.remove_prefix(1);
            separator = true;
        }
        if (separator) {
            flush();
            continue;
        }
        current += rest.front();
        rest.remove_prefix(1);
    }
    flush();
    return out;
}

} // namespace

ParseResult readTemplateRows(const std::vector<TableRow>& rows) {
    std::size_t first = 0;
    auto blank = [](const TableRow& row) {
        for (const auto& cell : row.cells)
            if (!trim(cell).empty())
                return false;
        return true;
    };
    while (first < rows.size() && blank(rows[first]))
        ++first;
    if (first == rows.size())
        return ParseResult::failed("表格是空的");
    std::array<int, kColumnCount> where;
    where.fill(-1);
    const auto& header = rows[first].cells;
    for (std::size_t i = 0; i < header.size(); ++i)
        if (const int column = columnOf(header[i]); column >= 0 && where[column] < 0)
            where[column] = static_cast<int>(i);
    if (where[kStem] < 0 || where[kType] < 0 || where[kAnswer] < 0)
        return ParseResult::failed("第 " + std::to_string(rows[first].line) +
                                   " 行不是模板的列名：至少要有“题型”“题干”“答案”三列");
    ParseResult result;
    for (std::size_t r = first + 1; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        if (blank(row))
            continue;
        auto cell = [&](int column) {
            const int index = where[column];
            return index >= 0 && index < static_cast<int>(row.cells.size()) ? trim(row.cells[index])
                                                                            : std::string();
        };
        auto refuse = [&](std::string reason) {
            result.refusals.push_back({row.line, std::move(reason)});
        };
        const std::string typeText = cell(kType);
        ImportItem item;
        item.line = row.line;
        item.type = typeOfName(typeText);
        if (typeText.empty()) {
            refuse("没有填写题型");
            continue;
        }
        if (item.type == 0) {
            refuse("题型“" + typeText + "”无法识别");
            continue;
        }
        item.stem = plainDocument(cell(kStem));
        const std::string answer = cell(kAnswer);
        if (store::isChoiceType(item.type)) {
            int last = -1;
            for (int i = 0; i < kMaxOptions; ++i)
                if (!cell(kOptionA + i).empty())
                    last = i;
            for (int i = 0; i <= last; ++i)
                item.options.push_back(plainDocument(cell(kOptionA + i)));
            if (!answer.empty()) {
                const auto key = choiceKey(answer);
                if (!key) {
                    refuse("答案“" + answer + "”不是选项字母");
                    continue;
                }
                item.key = *key;
            }
        } else if (item.type == t::kTrueFalse) {
            if (!answer.empty()) {
                const auto key = trueFalseKey(answer);
                if (!key) {
                    refuse("判断题的答案“" + answer + "”应是“对”或“错”");
                    continue;
                }
                item.key = *key;
            }
        } else if (item.type == t::kFillInBlank) {
            item.key = answer;
        } else {
            item.key = "1";
        }
        if (const std::string explanation = cell(kExplanation); !explanation.empty())
            item.explanation = plainDocument(explanation);
        if (store::isSelfAssessed(item.type))
            addReferenceAnswer(item, plainDocument(answer));
        item.chapter = cell(kChapter);
        item.points = splitList(cell(kPoints));
        if (std::string problem = problemOf(item); !problem.empty()) {
            refuse(std::move(problem));
            continue;
        }
        result.items.push_back(std::move(item));
    }
    return result;
}

ParseResult readCsv(std::string_view bytes) {
    const auto decoded = decodeText(bytes);
    if (!decoded)
        return ParseResult::failed("文件既不是 UTF-8 也不是 GB18030 编码的文本");
    const std::string& text = *decoded;
    // The separator: whichever of comma, tab and semicolon the first line holds most of.
    char separator = ',';
    {
        const std::string_view firstLine = std::string_view(text).substr(0, text.find('\n'));
        std::size_t best = 0;
        for (char candidate : {',', '\t', ';'}) {
            const auto count =
                static_cast<std::size_t>(std::count(firstLine.begin(), firstLine.end(), candidate));
            if (count > best) {
                best = count;
                separator = candidate;
            }
        }
    }
    std::vector<TableRow> rows;
    TableRow row;
    std::string cell;
    int line = 1;
    row.line = 1;
    bool quoted = false, inCell = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == '"' && !inCell) {
            quoted = true;
            inCell = true;
            continue;
        }
        if (c == separator) {
            row.cells.push_back(std::move(cell));
            cell.clear();
            inCell = false;
            if (static_cast<int>(row.cells.size()) > kMaxColumns)
                return ParseResult::failed("第 " + std::to_string(row.line) + " 行超过 " +
                                           std::to_string(kMaxColumns) + " 列，不是导入模板");
            continue;
        }
        if (c == '\n') {
            row.cells.push_back(std::move(cell));
            cell.clear();
            inCell = false;
            rows.push_back(std::move(row));
            row = {};
            row.line = ++line;
            continue;
        }
        cell += c;
        inCell = true;
    }
    if (quoted)
        return ParseResult::failed("第 " + std::to_string(row.line) + " 行的引号没有结束");
    if (inCell || !row.cells.empty()) {
        row.cells.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return readTemplateRows(rows);
}

} // namespace tessaro::importing
