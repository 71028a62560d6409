#pragma once

#include <string>
#include <string_view>

namespace tessaro::store {

/// The one marking rule of the program: whether a stored answer earns its question's marks.
/// Practice, the exam's grid and score, the answer history, the review schedule and the
/// forecast all ask it, in C++ or as the SQL function is_right(answer, key).
///
/// - An answer that is empty (after trimming blanks) or the void marker "zero" is never right,
///   whatever the key; so an unanswered question never matches an empty key.
/// - Otherwise the answer is right when it equals the key, both trimmed of surrounding blanks,
///   ASCII letters compared without regard to case ("abc" matches "ABC"), every other
///   character exactly.
///
/// Answers reach the rule normalised by their question type: choice answers are option letters
/// in A..F order, true/false "A" or "B", self-graded "0" or "1" (see QuestionTypes.h). Keys
/// written by the program are upper-case option letters in A..F order, or "1" for the types the
/// learner grades.
bool isRightAnswer(std::string_view answer, std::string_view key);

/// The void marker stored in E2 of a question the learner voided.
inline constexpr std::string_view kVoidMarker = "zero";

/// Whether a stored E2/E2_1 holds an answer (not empty, not voided).
bool holdsAnswer(std::string_view answer);

} // namespace tessaro::store
