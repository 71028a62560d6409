#pragma once

#include <array>
#include <string_view>

namespace tessaro::store {

/// The six answer pages of the question view, in the notebook's order.
enum AnswerPage {
    kSingle = 0,
    kMultiple = 1,
    kFillIn = 2,
    kTrueFalse = 3,
    kSelfAssessed = 4,
    kMatching = 5
};
inline constexpr int kPageCount = 6;

/// The question-type codes (A13, and A1 of tab_tx1..tab_tx5). This is the one list of them:
/// everything else names a type through these constants and the table below.
namespace types {
inline constexpr int kSingleChoice = 61;
inline constexpr int kMultipleChoice = 66;
inline constexpr int kShortAnswer = 71;
inline constexpr int kCalculation = 72;
inline constexpr int kEssay = 73;
inline constexpr int kTermExplanation = 74;
inline constexpr int kTrueFalse = 31;
inline constexpr int kDiscrimination = 11;
inline constexpr int kBriefStatement = 14;
inline constexpr int kCaseAnalysis = 70;
inline constexpr int kTopicEssay = 64;

// Fill-in questions, which the bank's own types do not include; the import brings them.
inline constexpr int kFillInBlank = 21;
} // namespace types

/// Which keys a type's questions may carry, and so which answers can ever be right.
enum class KeyForm {
    OneLetter,      ///< one option letter within the option count
    SeveralLetters, ///< two or more distinct option letters within the count, in A..F order
    TrueFalse,      ///< "A" (对) or "B" (错), on two fixed options
    Text,           ///< the words to type on the fill-in page
    Grade           ///< "1": the learner grades themselves 会 ("1") or 不会 ("0")
};

/// How the export writes a type's answer line below the question.
enum class AnswerLine {
    Letters,   ///< "试题答案：" and the key as stored
    TrueFalse, ///< "试题答案：正确" or "错误"
    None       ///< no line: the explanation carries the reference answer
};

/// One question type: its code, the name the shipped banks give it, its answer page, whether the
/// learner grades it ("会"/"不会", with no comparison panel), its key rule and its export line.
/// Answers are normalised by the page that captures them (AnswerCodec): letters in A..F order on
/// the choice pages, "A"/"B" on the true/false page, "0"/"1" on the self-graded page.
struct QuestionType {
    int code;
    std::string_view name;
    int page;
    bool learnerGrades;
    KeyForm keys;
    AnswerLine exportLine;
};

/// Every type the program knows, in the order the shipped type tables list them. A type the
/// program has no answer page for is graded by the learner, like 71..74.
inline constexpr std::array<QuestionType, 12> kQuestionTypes{{
    {types::kSingleChoice, "单选", kSingle, false, KeyForm::OneLetter, AnswerLine::Letters},
    {types::kMultipleChoice, "多选", kMultiple, false, KeyForm::SeveralLetters,
     AnswerLine::Letters},
    {types::kShortAnswer, "简答", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None},
    {types::kCalculation, "计算", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None},
    {types::kEssay, "论述", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None},
    {types::kTermExplanation, "名词解释", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None},
    {types::kDiscrimination, "辨析", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None},
    {types::kBriefStatement, "简述", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None},
    {types::kCaseAnalysis, "案例分析", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None},
    {types::kTopicEssay, "专题论述", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None},
    {types::kTrueFalse, "判断", kTrueFalse, false, KeyForm::TrueFalse, AnswerLine::TrueFalse},
    // Fill-in questions (imported): the key is the text to type.
    {types::kFillInBlank, "填空", kFillIn, false, KeyForm::Text, AnswerLine::Letters},
}};

/// The row a code not in the table is treated by: graded by the learner.
inline constexpr QuestionType kUnlistedType{
    0, "", kSelfAssessed, true, KeyForm::Grade, AnswerLine::None};

/// The type of a code, or nullptr for a code not in the list.
constexpr const QuestionType* findQuestionType(int code) {
    for (const QuestionType& type : kQuestionTypes)
        if (type.code == code)
            return &type;
    return nullptr;
}

/// The row that rules a code: its own, or kUnlistedType.
constexpr const QuestionType& questionType(int code) {
    const QuestionType* type = findQuestionType(code);
    return type ? *type : kUnlistedType;
}

/// The answer page of a question type. Every code has one: an unlisted code is self-graded.
constexpr int TypePage(int typeCode) {
    return questionType(typeCode).page;
}

/// Whether the learner grades the type's questions (71..74, and every type without a page of
/// its own): page 4, key "1", no comparison panel.
constexpr bool isSelfAssessed(int typeCode) {
    return questionType(typeCode).learnerGrades;
}

/// Types answered by pressing options A..F, whose key is option letters.
constexpr bool isChoiceType(int typeCode) {
    const KeyForm keys = questionType(typeCode).keys;
    return keys == KeyForm::OneLetter || keys == KeyForm::SeveralLetters;
}

/// The key a self-graded question carries: the learner's "会".
inline constexpr std::string_view kGradedKey = "1";

} // namespace tessaro::store
