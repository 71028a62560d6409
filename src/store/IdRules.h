#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The rules every question and knowledge-point id keeps, shared by the tools that build banks
/// and by the check of an update file before it is merged.
namespace tessaro::store::ids {

inline constexpr std::size_t kMaxQuestionId = 20;
inline constexpr std::size_t kGroupIdLength = 16;
inline constexpr std::size_t kMaxPointId = 12;

/// True for ids of group members: 16 characters, "-", a non-empty suffix.
bool isMemberId(std::string_view id);
/// Learner-added ids: "US" ... ending in four digits.
bool isLearnerId(std::string_view id);
/// Empty when a shipped question id keeps the id rules; otherwise what is wrong.
std::string questionIdProblem(std::string_view id);

} // namespace tessaro::store::ids
