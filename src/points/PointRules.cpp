#include "PointRules.h"

#include "store/Text.h"

#include <charconv>

namespace tessaro::points {

std::string counterText(const std::string& value) {
    constexpr std::size_t kWidth = 9;
    return value.size() >= kWidth ? value : std::string(kWidth - value.size(), ' ') + value;
}

int keyThreshold(const std::string& entryQuestions, std::optional<std::int64_t> articleCount) {
    const std::string text = store::trimBlanks(entryQuestions);
    std::int64_t questions = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), questions);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !articleCount)
        return 1;
    const std::int64_t quotient = *articleCount != 0 ? questions / *articleCount : 0;
    return quotient < 1 ? 1 : static_cast<int>(std::min<std::int64_t>(quotient, INT32_MAX));
}

bool isOpenableEntry(const std::string& entryId) {
    const std::string id = store::trimBlanks(entryId);
    std::size_t characters = 0;
    for (const char c : id)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters != 1 && characters != 2;
}

std::optional<int> findRow(const std::vector<std::string>& names, const std::string& search) {
    // A search of blanks only finds nothing, like an empty one.
    const std::string wanted = store::trimBlanks(search);
    if (wanted.empty())
        return std::nullopt;
    for (std::size_t row = 0; row < names.size(); ++row)
        if (names[row].find(wanted) != std::string::npos)
            return static_cast<int>(row);
    return std::nullopt;
}

std::string trimRight(const std::string& text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string articleName(const store::ArticleRow& article) {
    return trimRight(article.sn);
}

std::string articleLabel(const store::ArticleRow& article) {
    const std::string name = articleName(article);
    return article.q <= 0 ? name : name + "(" + std::to_string(article.q) + ")";
}

std::string ArticleNote(const store::ArticleRow& article) {
    return "相关题数：" + std::to_string(article.q) + "题" + "  已做题数：" +
           std::to_string(article.q1) + "题" + "  已做道次：" + std::to_string(article.q2) + "次" +
           "  做错道次：" + std::to_string(article.q4) + "次";
}

std::string noteFor(const store::ArticleRow& article) {
    return article.q <= 0 ? kNoQuestionsNote : ArticleNote(article);
}

} // namespace tessaro::points
