#pragma once

#include "store/IdRules.h"

#include <string>
#include <string_view>

namespace tessaro::bank::ids {

// The rules themselves live with the store, which checks update files by them too.
using store::ids::isLearnerId;
using store::ids::isMemberId;
using store::ids::kGroupIdLength;
using store::ids::kMaxPointId;
using store::ids::kMaxQuestionId;
using store::ids::questionIdProblem;

/// Id the builder gives the n-th (1-based) single question of a chapter: "Q", code, 4 digits.
std::string questionId(std::string_view chapter, int n);
/// Id of the n-th group of a chapter: "G" and the code padded with "0" to 13 characters, then
/// three digits: always 16 characters.
std::string groupId(std::string_view chapter, int n);
/// Id of the n-th member of a group: group id, "-", two digits.
std::string memberId(std::string_view group, int n);
/// Id of the n-th point of a section: section id and three digits.
std::string pointId(std::string_view section, int n);

} // namespace tessaro::bank::ids
