// GIFT: Moodle's text format for questions, one question per block of lines.
#include "Decoding.h"
#include "ItemRules.h"
#include "Readers.h"
#include "RichContent.h"
#include "store/QuestionTypes.h"

#include <cstdlib>
#include <variant>

namespace tessaro::importing {

namespace t = store::types;

namespace {

/// One question's lines with comments removed, and where it began.
struct Block {
    int line = 0;
    std::string text;
};

bool isCommentLine(std::string_view line) {
    const std::string trimmed = trim(line);
    return trimmed.starts_with("//");
}

std::vector<Block> blocksOf(const std::string& text) {
    std::vector<Block> blocks;
    Block current;
    int depth = 0; // braces open across lines keep a block together
    int number = 0;
    std::string_view rest = text;
    for (bool more = true; more;) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        more = end != std::string_view::npos;
        if (more)
            rest.remove_prefix(end + 1);
        ++number;
        if (isCommentLine(line))
            continue;
        const std::string trimmed = trim(line);
        if (trimmed.starts_with("$CATEGORY:"))
            continue;
        if (trimmed.empty() && depth == 0) {
            if (!trim(current.text).empty())
                blocks.push_back(std::move(current));
            current = {};
            continue;
        }
        if (trim(current.text).empty())
            current.line = number;
        current.text += std::string(line) + "\n";
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
                continue;
            }
            if (line[i] == '{')
                ++depth;
            else if (line[i] == '}' && depth > 0)
                --depth;
        }
    }
    if (!trim(current.text).empty())
        blocks.push_back(std::move(current));
    return blocks;
}

/// Position of the first unescaped character c from `from`, or npos.
std::size_t findUnescaped(std::string_view text, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

/// GIFT's escapes resolved: \~ \= \# \{ \} \: \\ and \n for a new line.
std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

enum class TextFormat { Moodle, Plain, Html, Markdown };

/// Splits a leading "[html]" etc. off.
TextFormat takeFormat(std::string& text, TextFormat fallback) {
    const std::string trimmed = trim(text);
    static const std::pair<std::string_view, TextFormat> kFormats[] = {
        {"[html]", TextFormat::Html},
        {"[markdown]", TextFormat::Markdown},
        {"[plain]", TextFormat::Plain},
        {"[moodle]", TextFormat::Moodle}};
    for (const auto& [tag, format] : kFormats)
        if (trimmed.starts_with(tag)) {
            text = trimmed.substr(tag.size());
            return format;
        }
    return fallback;
}

struct Rich {
    richtext::Document document;
    std::string problem;
};

Rich richOf(std::string_view raw, TextFormat format) {
    const std::string text = unescaped(raw);
    switch (format) {
    case TextFormat::Html: {
        auto html = htmlDocument(text);
        return {std::move(html.document), std::move(html.problem)};
    }
    case TextFormat::Markdown:
        return {markdownDocument(text), {}};
    default:
        return {plainDocument(text), {}};
    }
}

/// Splits an answer block into its answers: each begins with an unescaped "=" or "~"; "####"
/// starts the general feedback, which runs to the end.
struct Answer {
    bool right = false; ///< "=" rather than "~"
    std::optional<double> weight;
    std::string text;
    std::string feedback;
};

struct AnswerBlock {
    std::vector<Answer> answers;
    std::string general;
    std::string before; ///< text before the first answer (true/false, numeric ...)
};

AnswerBlock splitAnswers(std::string_view body) {
    AnswerBlock block;
    std::size_t general = std::string_view::npos;
    for (std::size_t i = 0; i + 3 < body.size(); ++i) {
        if (body[i] == '\\') {
            ++i;
            continue;
        }
        if (body.substr(i, 4) == "####") {
            general = i;
            break;
        }
    }
    if (general != std::string_view::npos) {
        block.general = std::string(body.substr(general + 4));
        body = body.substr(0, general);
    }
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\') {
            ++i;
            continue;
        }
        if (body[i] == '=' || body[i] == '~')
            starts.push_back(i);
    }
    block.before = std::string(body.substr(0, starts.empty() ? body.size() : starts.front()));
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t from = starts[k];
        const std::size_t to = k + 1 < starts.size() ? starts[k + 1] : body.size();
        std::string_view piece = body.substr(from + 1, to - from - 1);
        Answer answer;
        answer.right = body[from] == '=';
        // "~%50%text": a weight in percent.
        std::string_view trimmedPiece = piece;
        while (!trimmedPiece.empty() &&
               (trimmedPiece.front() == ' ' || trimmedPiece.front() == '\t'))
            trimmedPiece.remove_prefix(1);
        if (trimmedPiece.starts_with("%")) {
            const auto close = trimmedPiece.find('%', 1);
            if (close != std::string_view::npos) {
                const std::string number(trimmedPiece.substr(1, close - 1));
                char* end = nullptr;
                const double value = std::strtod(number.c_str(), &end);
                if (end && *end == '\0' && !number.empty()) {
                    answer.weight = value;
                    trimmedPiece.remove_prefix(close + 1);
                }
            }
        }
        const auto hash = findUnescaped(trimmedPiece, '#');
        answer.text = std::string(trimmedPiece.substr(0, hash));
        if (hash != std::string_view::npos)
            answer.feedback = std::string(trimmedPiece.substr(hash + 1));
        block.answers.push_back(std::move(answer));
    }
    return block;
}

void appendExplanation(ImportItem& item, const richtext::Document& more) {
    if (more.empty())
        return;
    if (!item.explanation)
        item.explanation = richtext::Document{};
    for (const auto& b : more.blocks)
        item.explanation->blocks.push_back(b);
}

/// One block as a question, or the reason it is not one.
std::variant<ImportItem, std::string> questionOf(const Block& block) {
    ImportItem item;
    item.line = block.line;
    std::string text = trim(block.text);
    // "::title::"
    if (text.starts_with("::")) {
        const auto close = text.find("::", 2);
        if (close == std::string::npos)
            return std::string("标题缺少结尾的“::”");
        item.title = trim(unescaped(std::string_view(text).substr(2, close - 2)));
        text = trim(std::string_view(text).substr(close + 2));
    }
    const TextFormat format = takeFormat(text, TextFormat::Moodle);
    const auto open = findUnescaped(text, '{');
    if (open == std::string::npos)
        return std::string("没有用“{}”标出答案");
    const auto close = findUnescaped(text, '}', open + 1);
    if (close == std::string::npos)
        return std::string("答案部分缺少结尾的“}”");
    if (findUnescaped(text, '{', close + 1) != std::string::npos)
        return std::string("一道题只能有一个答案部分“{}”");
    // Text after the answers continues the stem (a blank to fill in the middle of a sentence).
    std::string stemText = text.substr(0, open);
    const std::string after = trim(std::string_view(text).substr(close + 1));
    const bool blankInside = !after.empty();
    if (blankInside)
        stemText += "____" + after;
    std::string body = text.substr(open + 1, close - open - 1);
    TextFormat answerFormat = format;
    if (format == TextFormat::Html || format == TextFormat::Markdown)
        answerFormat = takeFormat(body, format);
    Rich stem = richOf(stemText, format);
    if (!stem.problem.empty())
        return stem.problem;
    item.stem = std::move(stem.document);

    AnswerBlock answers = splitAnswers(body);
    if (!answers.general.empty())
        appendExplanation(item, richOf(answers.general, answerFormat).document);
    const std::string before = trim(unescaped(answers.before));

    if (answers.answers.empty()) {
        const std::string word = before.substr(0, before.find('#'));
        const std::string lowered = [&] {
            std::string out = trim(word);
            for (char& c : out)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            return out;
        }();
        if (lowered == "T" || lowered == "TRUE" || lowered == "F" || lowered == "FALSE") {
            item.type = t::kTrueFalse;
            item.key = lowered.front() == 'T' ? "A" : "B";
            // "{T#wrong feedback#right feedback}": feedback into the explanation.
            const auto hash = findUnescaped(answers.before, '#');
            if (hash != std::string::npos)
                appendExplanation(
                    item, richOf(std::string_view(answers.before).substr(hash + 1), answerFormat)
                              .document);
            return item;
        }
        if (before.starts_with("#"))
            return std::string("数值题不能导入");
        if (before.empty()) {
            item.type = t::kShortAnswer; // an essay: graded by the learner
            item.key = "1";
            return item;
        }
        return std::string("答案部分“{" + trim(body) + "}”无法识别");
    }
    if (!before.empty())
        return std::string("答案部分以“" + before + "”开头，无法识别");
    for (const auto& answer : answers.answers)
        if (answer.text.find("->") != std::string::npos)
            return std::string("配对题不能导入");

    bool anyWrong = false, anyWeight = false;
    int rightCount = 0;
    for (const auto& answer : answers.answers) {
        anyWrong |= !answer.right;
        anyWeight |= answer.weight.has_value();
        rightCount += answer.right ? 1 : 0;
    }
    if (!anyWrong && !anyWeight) {
        // Only "=" answers: a short answer; the accepted texts are the reference answer. A blank
        // inside the sentence with one accepted text is a fill-in.
        std::string accepted;
        for (const auto& answer : answers.answers) {
            const std::string value = trim(unescaped(answer.text));
            accepted += (accepted.empty() ? "" : "；") + value;
        }
        if (blankInside && answers.answers.size() == 1) {
            item.type = t::kFillInBlank;
            item.key = trim(unescaped(answers.answers.front().text));
            return item;
        }
        item.type = t::kShortAnswer;
        item.key = "1";
        addReferenceAnswer(item, plainDocument(accepted));
        return item;
    }
    // Choices.
    std::string feedback;
    for (std::size_t i = 0; i < answers.answers.size(); ++i) {
        const auto& answer = answers.answers[i];
        Rich option = richOf(answer.text, answerFormat);
        if (!option.problem.empty())
            return option.problem;
        item.options.push_back(std::move(option.document));
        const bool counts = answer.weight ? *answer.weight > 0 : answer.right;
        if (counts && i < kMaxOptions)
            item.key += static_cast<char>('A' + i);
        const std::string note = trim(unescaped(answer.feedback));
        if (!note.empty() && i < kMaxOptions)
            feedback += std::string(feedback.empty() ? "" : "\n") + static_cast<char>('A' + i) +
                        "：" + note;
    }
    appendExplanation(item, plainDocument(feedback));
    item.type = anyWeight || rightCount > 1 ? t::kMultipleChoice : t::kSingleChoice;
    if (item.type == t::kMultipleChoice && item.key.empty())
        return std::string("多选题没有标出正确答案");
    if (item.type == t::kSingleChoice && item.key.empty())
        return std::string("单选题没有标出正确答案");
    return item;
}

} // namespace

ParseResult readGift(std::string_view bytes) {
    const auto text = decodeText(bytes);
    if (!text)
        return ParseResult::failed("文件既不是 UTF-8 也不是 GB18030 编码的文本");
    ParseResult result;
    for (const Block& block : blocksOf(*text)) {
        auto question = questionOf(block);
        if (auto* reason = std::get_if<std::string>(&question)) {
            result.refusals.push_back({block.line, *reason});
            continue;
        }
        auto& item = std::get<ImportItem>(question);
        if (std::string problem = problemOf(item); !problem.empty())
            result.refusals.push_back({block.line, std::move(problem)});
        else
            result.items.push_back(std::move(item));
    }
    return result;
}

} // namespace tessaro::importing
