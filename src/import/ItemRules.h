#pragma once

#include "ImportItem.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessaro::importing {

inline constexpr int kMaxOptions = 6;

/// The type code a 题型 text names: a bank type name, its common forms ("单选题", "单项选择题",
/// "是非题" ...) or the code itself. 0 when it names none the import can write.
int typeOfName(std::string_view name);
/// The learner's name of a type in messages: "单选题", "判断题" ...
std::string typeWord(int type);

/// A choice answer written "A", "AC", "A,C", "A;C", "A、C" or "a c": its letters in A..F
/// order, each once. Nothing when it holds anything but letters A..F and separators.
std::optional<std::string> choiceKey(std::string_view answer);
/// "A" for 对/正确/√/T/TRUE/是, "B" for 错/错误/×/F/FALSE/否; nothing otherwise.
std::optional<std::string> trueFalseKey(std::string_view answer);

/// Adds "参考答案：" and the answer to the explanation of a self-assessed question.
void addReferenceAnswer(ImportItem& item, const richtext::Document& answer);

/// Why a read question cannot be written, in Chinese, or empty when it can: a stem, 2 to 6
/// options for choice types, a key the type and the options allow.
std::string problemOf(const ImportItem& item);

} // namespace tessaro::importing
