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
/// TypePage's answer for a code without a page: the view stays on the page it showed.
inline constexpr int kNoPage = 99;

/// The question-type codes (A13, and A1 of tab_tx1..tab_tx5). This is the one list of them:
/// everything else names a type through these constants and the functions below.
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

/// One question type: its code, the name the shipped banks give it, and its answer page.
struct QuestionType {
    int code;
    std::string_view name;
    int page;
    bool selfAssessed; ///< graded by the learner ("会"/"不会"); no comparison panel
};

/// Every type the program knows, in the order the shipped type tables list them.
inline constexpr std::array<QuestionType, 12> kQuestionTypes{{
    {types::kSingleChoice, "单选", kSingle, false},
    {types::kMultipleChoice, "多选", kMultiple, false},
    {types::kShortAnswer, "简答", kSelfAssessed, true},
    {types::kCalculation, "计算", kSelfAssessed, true},
    {types::kEssay, "论述", kSelfAssessed, true},
    {types::kTermExplanation, "名词解释", kSelfAssessed, true},
    {types::kDiscrimination, "辨析", kNoPage, false},
    {types::kBriefStatement, "简述", kNoPage, false},
    {types::kCaseAnalysis, "案例分析", kNoPage, false},
    {types::kTopicEssay, "专题论述", kNoPage, false},
    {types::kTrueFalse, "判断", kTrueFalse, false},
    // Imported fill-in questions: the key is the text to type.
    {types::kFillInBlank, "填空", kFillIn, false},
}};

/// The type of a code, or nullptr for a code not in the list.
constexpr const QuestionType* findQuestionType(int code) {
    for (const QuestionType& type : kQuestionTypes)
        if (type.code == code)
            return &type;
    return nullptr;
}

/// The answer page of a question type: 0 single choice, 1 multiple choice, 2 fill-in, 3
/// true/false, 4 self-assessed, kNoPage (99) for every other code.
constexpr int TypePage(int typeCode) {
    const QuestionType* type = findQuestionType(typeCode);
    return type ? type->page : kNoPage;
}

/// The set SelfAssessedTypes (71..74).
constexpr bool isSelfAssessed(int typeCode) {
    const QuestionType* type = findQuestionType(typeCode);
    return type && type->selfAssessed;
}

/// Types answered by pressing options A..F, whose key is option letters.
constexpr bool isChoiceType(int typeCode) {
    return typeCode == types::kSingleChoice || typeCode == types::kMultipleChoice;
}

} // namespace tessaro::store
