// Moodle XML: <quiz> with one <question type="..."> per question.
#include "Decoding.h"
#include "ItemRules.h"
#include "Readers.h"
#include "RichContent.h"
#include "XmlSafety.h"
#include "store/QuestionTypes.h"

#include <cstdlib>
#include <variant>

namespace tessaro::importing {

namespace t = store::types;

namespace {

/// The pictures a text element carries as <file name="..." encoding="base64">.
AttachedFiles filesOf(const xmlNode* textHolder, std::string& problem) {
    AttachedFiles files;
    for (const xmlNode* c = textHolder ? textHolder->children : nullptr; c; c = c->next) {
        if (!named(c, "file"))
            continue;
        const std::string name = attributeOf(c, "name");
        auto bytes = decodeBase64(nodeText(c));
        if (!bytes) {
            if (problem.empty())
                problem = "图片“" + name + "”的 base64 数据已损坏";
            continue;
        }
        files[name] = std::move(*bytes);
    }
    return files;
}

/// A <questiontext>, <generalfeedback>, <answer> ... element's text in its format.
struct Rich {
    richtext::Document document;
    std::string problem;
};
Rich richOf(const xmlNode* holder) {
    Rich rich;
    if (!holder)
        return rich;
    const std::string format = attributeOf(holder, "format");
    const std::string text = nodeText(child(holder, "text"));
    AttachedFiles files = filesOf(holder, rich.problem);
    if (format == "html" || format.empty() || format == "moodle_auto_format") {
        // Moodle writes HTML unless told otherwise; plain text survives the HTML reading.
        if (format == "moodle_auto_format" || text.find('<') == std::string::npos) {
            rich.document = plainDocument(text);
        } else {
            HtmlResult html = htmlDocument(text, files);
            rich.document = std::move(html.document);
            if (rich.problem.empty())
                rich.problem = std::move(html.problem);
        }
    } else if (format == "markdown") {
        rich.document = markdownDocument(text);
    } else {
        rich.document = plainDocument(text);
    }
    return rich;
}

double fractionOf(const xmlNode* answer) {
    return std::strtod(attributeOf(answer, "fraction").c_str(), nullptr);
}

std::variant<ImportItem, std::string> questionOf(const xmlNode* question) {
    ImportItem item;
    item.line = static_cast<int>(xmlGetLineNo(question));
    const std::string type = attributeOf(question, "type");
    item.title = trim(nodeText(child(child(question, "name"), "text")));
    Rich stem = richOf(child(question, "questiontext"));
    if (!stem.problem.empty())
        return stem.problem;
    item.stem = std::move(stem.document);
    Rich general = richOf(child(question, "generalfeedback"));
    if (!general.problem.empty())
        return general.problem;
    if (!general.document.empty())
        item.explanation = std::move(general.document);

    std::vector<const xmlNode*> answers;
    for (const xmlNode* c = question->children; c; c = c->next)
        if (named(c, "answer"))
            answers.push_back(c);

    if (type == "multichoice") {
        const std::string single = trim(nodeText(child(question, "single")));
        const bool one = single != "false" && single != "0";
        for (std::size_t i = 0; i < answers.size(); ++i) {
            Rich option = richOf(answers[i]);
            if (!option.problem.empty())
                return option.problem;
            item.options.push_back(std::move(option.document));
            if (fractionOf(answers[i]) > 0 && i < kMaxOptions)
                item.key += static_cast<char>('A' + i);
        }
        item.type = one ? t::kSingleChoice : t::kMultipleChoice;
        if (one && item.key.size() > 1)
            return std::string("单选题标出了不止一个正确答案");
        return item;
    }
    if (type == "truefalse") {
        item.type = t::kTrueFalse;
        for (const xmlNode* answer : answers) {
            if (fractionOf(answer) <= 0)
                continue;
            std::string text = trim(nodeText(child(answer, "text")));
            for (char& c : text)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            item.key = text == "true" ? "A" : text == "false" ? "B" : "";
        }
        return item;
    }
    if (type == "shortanswer" || type == "essay") {
        item.type = t::kShortAnswer;
        item.key = "1";
        std::string accepted;
        for (const xmlNode* answer : answers)
            if (fractionOf(answer) > 0) {
                const std::string text = trim(nodeText(child(answer, "text")));
                if (!text.empty())
                    accepted += (accepted.empty() ? "" : "；") + text;
            }
        if (!accepted.empty())
            addReferenceAnswer(item, plainDocument(accepted));
        if (type == "essay") {
            Rich info = richOf(child(question, "graderinfo"));
            if (!info.document.empty())
                addReferenceAnswer(item, info.document);
        }
        return item;
    }
    return "不能导入“" + type + "”类型的题目";
}

} // namespace

ParseResult readMoodleXml(std::string_view bytes) {
    XmlDocument doc = parseXml(bytes, "文件");
    if (!doc.doc)
        return ParseResult::failed(doc.problem);
    const xmlNode* quiz = xmlDocGetRootElement(doc.doc.get());
    if (!named(quiz, "quiz"))
        return ParseResult::failed("不是 Moodle XML 题目文件（根元素不是 <quiz>）");
    ParseResult result;
    for (const xmlNode* q = quiz->children; q; q = q->next) {
        if (!named(q, "question") || attributeOf(q, "type") == "category")
            continue;
        const int line = static_cast<int>(xmlGetLineNo(q));
        auto question = questionOf(q);
        if (auto* reason = std::get_if<std::string>(&question)) {
            result.refusals.push_back({line, *reason});
            continue;
        }
        auto& item = std::get<ImportItem>(question);
        if (std::string problem = problemOf(item); !problem.empty())
            result.refusals.push_back({line, std::move(problem)});
        else
            result.items.push_back(std::move(item));
    }
    return result;
}

} // namespace tessaro::importing
