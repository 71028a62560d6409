#include "AnswerRule.h"

namespace tessaro::store {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

char folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool holdsAnswer(std::string_view answer) {
    const std::string_view text = trimmed(answer);
    return !text.empty() && text != kVoidMarker;
}

bool isRightAnswer(std::string_view answer, std::string_view key) {
    if (!holdsAnswer(answer))
        return false;
    const std::string_view a = trimmed(answer), k = trimmed(key);
    if (a.size() != k.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(k[i]))
            return false;
    return true;
}

} // namespace tessaro::store
