#pragma once

#include <optional>
#include <string>

namespace tessaro::store {
class QuestionWriter;
}

namespace tessaro::authoring {

inline constexpr int kMaxLearnerNumber = 9999;
inline constexpr const char* kTooManyQuestions = "最多只能录入9999道题！";

/// The number part of a learner's id: five characters up to 999 ("00001", "00999"), the bare
/// four digits from 1000 on. Its last four characters always read back as the number.
std::string paddedNumber(int number);

/// "US" + chapter + type code + number of candidate answers + padded number.
std::string learnerQuestionId(const std::string& chapter, int typeCode, int optionCount,
                              int number);

/// The id of the next learner question: one above the highest number in use, moved on past any
/// id that is already taken. Nothing when the number would pass 9999.
std::optional<std::string> NewQuestionId(store::QuestionWriter& writer, const std::string& chapter,
                                         int typeCode, int optionCount);

} // namespace tessaro::authoring
