#include "PaperKinds.h"

#include "store/QuestionTypes.h"

#include <algorithm>
#include <utility>

namespace tessaro::bank {

namespace {

/// Every question type with its marks and answer time, in the order the tables list the types a
/// kind does not draw.
const std::vector<PaperType>& allTypes() {
    // Marks per question and answer time (minutes) of each type the shipped banks carry.
    const auto type = [](int code, int marks, double minutes) {
        return PaperType{code, std::string(store::findQuestionType(code)->name), 0, marks, minutes};
    };
    using namespace store::types;
    static const std::vector<PaperType> types = {
        type(kSingleChoice, 1, 1.0),   type(kMultipleChoice, 2, 1.5),
        type(kShortAnswer, 10, 8.0),   type(kCalculation, 10, 8.0),
        type(kEssay, 10, 10.0),        type(kTermExplanation, 5, 3.0),
        type(kDiscrimination, 1, 1.0), type(kBriefStatement, 2, 3.0),
        type(kCaseAnalysis, 10, 15.0), type(kTopicEssay, 15, 20.0)};
    return types;
}

/// A kind's table: the types it draws first, with their counts, then every other type at 0.
PaperKind kindDrawing(int kind, std::string title, std::vector<std::pair<int, int>> draws) {
    PaperKind paper{kind, std::move(title), {}};
    const auto typeOf = [](int code) {
        return *std::find_if(allTypes().begin(), allTypes().end(),
                             [code](const PaperType& type) { return type.code == code; });
    };
    for (const auto& [code, count] : draws) {
        PaperType type = typeOf(code);
        type.count = count;
        paper.types.push_back(type);
    }
    for (const PaperType& type : allTypes()) {
        const bool drawn = std::any_of(draws.begin(), draws.end(),
                                       [&](const auto& draw) { return draw.first == type.code; });
        if (!drawn)
            paper.types.push_back(type);
    }
    return paper;
}

} // namespace

std::vector<PaperKind> standardPaperKinds() {
    using namespace store::types;
    return {
        kindDrawing(1, "综合知识模拟卷", {{kSingleChoice, 50}, {kMultipleChoice, 30}}),
        kindDrawing(2, "采购合同实务自评卷", {{kShortAnswer, 6}}),
        kindDrawing(3, "质量风险辨析与简述阅读卷", {{kDiscrimination, 60}, {kBriefStatement, 35}}),
        kindDrawing(4, "综合案例分析阅读卷", {{kCaseAnalysis, 10}}),
        kindDrawing(5, "质量风险论述阅读卷", {{kTopicEssay, 6}}),
    };
}

} // namespace tessaro::bank
