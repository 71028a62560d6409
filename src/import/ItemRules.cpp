#include "ItemRules.h"

#include "Decoding.h"
#include "RichContent.h"
#include "store/QuestionTypes.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace tessaro::importing {

namespace t = store::types;

namespace {

constexpr std::array<std::pair<std::string_view, int>, 31> kTypeNames{{
    {"单选", t::kSingleChoice},
    {"单选题", t::kSingleChoice},
    {"单项选择", t::kSingleChoice},
    {"单项选择题", t::kSingleChoice},
    {"多选", t::kMultipleChoice},
    {"多选题", t::kMultipleChoice},
    {"多项选择", t::kMultipleChoice},
    {"多项选择题", t::kMultipleChoice},
    {"判断", t::kTrueFalse},
    {"判断题", t::kTrueFalse},
    {"是非", t::kTrueFalse},
    {"是非题", t::kTrueFalse},
    {"对错题", t::kTrueFalse},
    {"填空", t::kFillInBlank},
    {"填空题", t::kFillInBlank},
    {"简答", t::kShortAnswer},
    {"简答题", t::kShortAnswer},
    {"问答", t::kShortAnswer},
    {"问答题", t::kShortAnswer},
    {"主观题", t::kShortAnswer},
    {"计算", t::kCalculation},
    {"计算题", t::kCalculation},
    {"论述", t::kEssay},
    {"论述题", t::kEssay},
    {"名词解释", t::kTermExplanation},
    {"名词解释题", t::kTermExplanation},
    {"single", t::kSingleChoice},
    {"multiple", t::kMultipleChoice},
    {"truefalse", t::kTrueFalse},
    {"fillin", t::kFillInBlank},
    {"essay", t::kShortAnswer},
}};

bool importable(int code) {
    return store::isChoiceType(code) || code == t::kTrueFalse || code == t::kFillInBlank ||
           store::isSelfAssessed(code);
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::string Refusal::text() const {
    return "第 " + std::to_string(line) + " 行：" + reason;
}

int typeOfName(std::string_view name) {
    const std::string key = lowerAscii(trim(name));
    for (const auto& [text, code] : kTypeNames)
        if (key == text)
            return code;
    if (!key.empty() &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        key.size() <= 3) {
        const int code = std::stoi(key);
        return importable(code) ? code : 0;
    }
    return 0;
}

std::string typeWord(int type) {
    if (const auto* known = store::findQuestionType(type))
        return std::string(known->name) + "题";
    return "题型 " + std::to_string(type) + " 的题";
}

std::optional<std::string> choiceKey(std::string_view answer) {
    std::set<char> letters;
    std::string_view rest = answer;
    static constexpr std::string_view kWideSeparators[] = {"，", "；", "、", "\xE3\x80\x80"};
    while (!rest.empty()) {
        bool wide = false;
        for (auto separator : kWideSeparators)
            if (rest.starts_with(separator)) {
                rest.remove_prefix(separator.size());
                wide = true;
                break;
            }
        if (wide)
            continue;
        char c = rest.front();
        rest.remove_prefix(1);
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '/' || c == '|')
            continue;
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'F')
            return std::nullopt;
        letters.insert(c);
    }
    if (letters.empty())
        return std::nullopt;
    return std::string(letters.begin(), letters.end());
}

std::optional<std::string> trueFalseKey(std::string_view answer) {
    const std::string key = lowerAscii(trim(answer));
    static constexpr std::string_view kTrue[] = {"对",   "正确", "√", "✓", "t",
                                                 "true", "是",   "a", "y", "yes"};
    static constexpr std::string_view kFalse[] = {"错",    "错误", "×", "✗", "f",
                                                  "false", "否",   "b", "n", "no"};
    for (auto word : kTrue)
        if (key == word)
            return "A";
    for (auto word : kFalse)
        if (key == word)
            return "B";
    return std::nullopt;
}

void addReferenceAnswer(ImportItem& item, const richtext::Document& answer) {
    if (answer.empty())
        return;
    richtext::Document document;
    richtext::Paragraph heading;
    heading.runs.push_back(richtext::Run::makeText("参考答案："));
    document.blocks.push_back(std::move(heading));
    for (const auto& block : answer.blocks)
        document.blocks.push_back(block);
    if (item.explanation)
        for (const auto& block : item.explanation->blocks)
            document.blocks.push_back(block);
    item.explanation = std::move(document);
}

std::string problemOf(const ImportItem& item) {
    const std::string word = typeWord(item.type);
    if (!importable(item.type))
        return "不能导入" + word;
    if (!richtext::hasVisibleContent(item.stem))
        return word + "没有题干";
    if (store::isChoiceType(item.type)) {
        const int count = static_cast<int>(item.options.size());
        if (count > kMaxOptions)
            return word + "有 " + std::to_string(count) + " 个选项，最多 6 个";
        if (count < 2)
            return word + "至少要有两个选项";
        for (int i = 0; i < count; ++i)
            if (!richtext::hasVisibleContent(item.options[i]))
                return std::string("选项 ") + static_cast<char>('A' + i) + " 是空的";
        if (item.key.empty())
            return word + "没有标出正确答案";
        for (char letter : item.key)
            if (letter < 'A' || letter >= 'A' + count)
                return std::string("答案 ") + letter + " 不在选项之中";
        if (item.type == t::kSingleChoice && item.key.size() != 1)
            return "单选题只能有一个正确答案";
        if (item.type == t::kMultipleChoice && item.key.size() < 2)
            return "多选题至少要有两个正确答案";
        return {};
    }
    if (!item.options.empty())
        return word + "不带选项";
    if (item.type == t::kTrueFalse && item.key != "A" && item.key != "B")
        return item.key.empty() ? "判断题没有标出对或错" : "判断题的答案只能是对或错";
    if (item.type == t::kFillInBlank && trim(item.key).empty())
        return "填空题没有答案";
    if (store::isSelfAssessed(item.type) && item.key != "1")
        return word + "的答案记为“会”";
    return {};
}

} // namespace tessaro::importing
