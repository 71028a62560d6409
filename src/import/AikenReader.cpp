// Aiken: a stem, options "A) ..." or "A. ...", then "ANSWER: B".
#include "Decoding.h"
#include "ItemRules.h"
#include "Readers.h"
#include "RichContent.h"
#include "store/QuestionTypes.h"

#include <algorithm>

namespace tessaro::importing {

namespace t = store::types;

namespace {

/// The option letter index of a line "A) text", "A. text", "A．text" or "A、text", with the text.
std::optional<std::pair<int, std::string>> optionLine(std::string_view line) {
    if (line.size() < 2)
        return std::nullopt;
    char letter = line[0];
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    std::string_view rest = line.substr(1);
    static constexpr std::string_view kMarks[] = {")", ".", "．", "、", "）"};
    for (auto mark : kMarks)
        if (rest.starts_with(mark)) {
            rest.remove_prefix(mark.size());
            return std::make_pair(letter - 'A', trim(rest));
        }
    return std::nullopt;
}

/// The letters after "ANSWER:" (or "答案："), nothing when the line is not an answer line.
std::optional<std::string> answerLine(std::string_view line) {
    std::string_view rest;
    std::string head(line.substr(0, std::min<std::size_t>(line.size(), 6)));
    for (char& c : head)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (head == "ANSWER")
        rest = line.substr(6);
    else if (line.starts_with("答案"))
        rest = line.substr(std::string_view("答案").size());
    else
        return std::nullopt;
    while (rest.starts_with(" "))
        rest.remove_prefix(1);
    if (rest.starts_with(":"))
        rest.remove_prefix(1);
    else if (rest.starts_with("："))
        rest.remove_prefix(std::string_view("：").size());
    else
        return std::nullopt;
    return trim(rest);
}

struct Pending {
    int line = 0;
    std::string stem;
    std::vector<std::string> options;
    bool broken = false; ///< a fault was reported; skip to the next ANSWER line or blank line
};

} // namespace

ParseResult readAiken(std::string_view bytes) {
    const auto text = decodeText(bytes);
    if (!text)
        return ParseResult::failed("文件既不是 UTF-8 也不是 GB18030 编码的文本");
    ParseResult result;
    Pending q;
    auto refuse = [&](std::string reason) {
        result.refusals.push_back({q.line, std::move(reason)});
        q = {};
    };
    auto finish = [&](const std::string& answer) {
        ImportItem item;
        item.line = q.line;
        item.stem = plainDocument(q.stem);
        for (const auto& option : q.options)
            item.options.push_back(plainDocument(option));
        const auto key = choiceKey(answer);
        if (!key)
            return refuse("答案“" + answer + "”不是选项字母");
        item.key = *key;
        item.type = key->size() > 1 ? t::kMultipleChoice : t::kSingleChoice;
        if (std::string problem = problemOf(item); !problem.empty())
            return refuse(problem);
        result.items.push_back(std::move(item));
        q = {};
    };

    int number = 0;
    std::string_view rest = *text;
    for (bool more = true; more;) {
        const auto end = rest.find('\n');
        const std::string line = trim(rest.substr(0, end));
        more = end != std::string_view::npos;
        if (more)
            rest.remove_prefix(end + 1);
        ++number;
        if (line.empty()) {
            if (!q.options.empty() && !q.broken)
                refuse("没有“ANSWER:”答案行");
            else if (!q.stem.empty() && !q.broken)
                refuse("题干后面没有选项");
            else if (q.broken)
                q = {};
            continue;
        }
        if (q.broken) {
            if (answerLine(line))
                q = {};
            continue;
        }
        if (auto answer = answerLine(line)) {
            if (q.stem.empty()) {
                q.line = number;
                refuse("“ANSWER:”前面没有题目");
            } else if (q.options.empty()) {
                refuse("题干后面没有选项");
            } else {
                finish(*answer);
            }
            continue;
        }
        if (q.stem.empty()) {
            q.line = number;
            q.stem = line;
            continue;
        }
        if (auto option = optionLine(line)) {
            if (option->first != static_cast<int>(q.options.size())) {
                const int line0 = q.line;
                q.broken = true;
                result.refusals.push_back(
                    {line0, "第 " + std::to_string(number) + " 行的选项字母 " +
                                static_cast<char>('A' + option->first) + " 不合顺序"});
                continue;
            }
            q.options.push_back(option->second);
            continue;
        }
        if (q.options.empty()) {
            q.stem += "\n" + line; // a stem over several lines
            continue;
        }
        // Text after an option: it continues that option.
        q.options.back() += "\n" + line;
    }
    if (!q.broken && !q.stem.empty())
        refuse(q.options.empty() ? "题干后面没有选项" : "没有“ANSWER:”答案行");
    return result;
}

} // namespace tessaro::importing
