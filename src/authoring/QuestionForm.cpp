#include "QuestionForm.h"

#include "richtext/RtfWriter.h"
#include "store/QuestionTypes.h"
#include "store/Text.h"

#include <algorithm>
#include <optional>

namespace tessaro::authoring {

namespace {

// Cuts UTF-8 text after a number of characters.
std::string firstCharacters(const std::string& text, int count) {
    std::size_t at = 0;
    for (int seen = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return text.substr(0, at);
}

} // namespace

bool isSubjectiveType(const store::TypeEntry& type) {
    return store::isSelfAssessed(type.code);
}

store::Blob rtfBytes(const richtext::Document& document) {
    const std::string rtf = richtext::writeRtf(document);
    return store::Blob(rtf.begin(), rtf.end());
}

void QuestionForm::setTypes(std::vector<store::TypeEntry> types) {
    m_types = std::move(types);
    m_type = m_types.empty() ? -1 : 0;
}

const store::TypeEntry* QuestionForm::type() const {
    return m_type >= 0 ? &m_types[m_type] : nullptr;
}

void QuestionForm::selectType(int index) {
    m_type = index >= 0 && index < static_cast<int>(m_types.size()) ? index : -1;
}

void QuestionForm::changeType(int index) {
    selectType(index);
    enableBoth();
    if (type() && isSubjectiveType(*type()))
        applySubjective();
    else if (m_onObjective == OnObjective::ClearAnswer)
        m_answer.clear();
}

void QuestionForm::applySubjective() {
    if (!type() || !isSubjectiveType(*type()))
        return;
    m_options = 1;
    m_optionsEnabled = false;
    m_answer.assign(1, '1');
    m_answerEnabled = false;
}

void QuestionForm::setOptionCount(int count) {
    m_options = std::clamp(count, kMinOptions, kMaxOptions);
}

void QuestionForm::setAnswer(const std::string& text) {
    std::string upper = firstCharacters(text, kMaxAnswerLength);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    m_answer = std::move(upper);
}

namespace {

/// The key form the type table gives the selected type; nothing while no type is selected.
std::optional<store::KeyForm> keysOf(const store::TypeEntry* type) {
    return type ? std::optional(store::questionType(type->code).keys) : std::nullopt;
}

} // namespace

std::string QuestionForm::storedAnswer() const {
    std::string answer = store::trimBlanks(m_answer);
    if (keysOf(type()) == store::KeyForm::SeveralLetters)
        std::sort(answer.begin(), answer.end());
    return answer;
}

std::string QuestionForm::answerProblem() const {
    const auto keys = keysOf(type());
    if (keys != store::KeyForm::OneLetter && keys != store::KeyForm::SeveralLetters)
        return {};
    const std::string answer = storedAnswer();
    const char last = static_cast<char>('A' + m_options - 1);
    const bool letters =
        std::all_of(answer.begin(), answer.end(), [last](char c) { return c >= 'A' && c <= last; });
    const bool distinct = std::adjacent_find(answer.begin(), answer.end()) == answer.end();
    const std::string range = last == 'A' ? std::string("A") : std::string("A到") + last;
    if (keys == store::KeyForm::OneLetter) {
        if (answer.size() != 1 || !letters)
            return "单选题的答案应是一个字母（" + range + "）！";
    } else if (answer.size() < 2 || !letters || !distinct) {
        return "多选题的答案应是两个或更多不同的字母（" + range + "）！";
    }
    return {};
}

void QuestionForm::enableBoth() {
    m_optionsEnabled = true;
    m_answerEnabled = true;
}

} // namespace tessaro::authoring
