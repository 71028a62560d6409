#include "ReadAloud.h"

#include "richtext/PlainText.h"

namespace tessaro::question {

namespace {

void addLines(std::vector<std::string>& out, std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = richtext::trimmed(text.substr(0, end));
        if (!line.empty())
            out.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

void addRich(std::vector<std::string>& out, const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty())
        addLines(out, richtext::plainTextOfRtf(std::span(bytes.data(), bytes.size())));
}

} // namespace

std::vector<std::string> readingSequence(const ReadingMaterial& material) {
    std::vector<std::string> out;
    if (material.content) {
        if (material.content->grouped)
            addRich(out, material.content->heading);
        addRich(out, material.content->text);
    }
    if (!material.verdict)
        return out;
    const Comparison& verdict = *material.verdict;
    addLines(out, verdict.tip);
    if (!richtext::trimmed(verdict.yours).empty())
        out.push_back("你的答案：" + std::string(richtext::trimmed(verdict.yours)));
    if (!richtext::trimmed(verdict.correct).empty())
        out.push_back("正确答案：" + std::string(richtext::trimmed(verdict.correct)));
    if (material.content && material.content->jx) {
        std::vector<std::string> explanation;
        addRich(explanation, *material.content->jx);
        if (!explanation.empty()) {
            out.push_back("解析：");
            out.insert(out.end(), explanation.begin(), explanation.end());
        }
    }
    return out;
}

} // namespace tessaro::question
