#include "NewQuestionId.h"

#include "store/QuestionWriter.h"

namespace tessaro::authoring {

std::string paddedNumber(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 4)
        digits.insert(0, 5 - digits.size(), '0');
    return digits;
}

std::string learnerQuestionId(const std::string& chapter, int typeCode, int optionCount,
                              int number) {
    return "US" + chapter + std::to_string(typeCode) + std::to_string(optionCount) +
           paddedNumber(number);
}

std::optional<std::string> NewQuestionId(store::QuestionWriter& writer, const std::string& chapter,
                                         int typeCode, int optionCount) {
    for (int number = writer.maxLearnerNumber() + 1; number <= kMaxLearnerNumber; ++number) {
        std::string id = learnerQuestionId(chapter, typeCode, optionCount, number);
        if (!writer.questionExists(id))
            return id;
    }
    return std::nullopt;
}

} // namespace tessaro::authoring
