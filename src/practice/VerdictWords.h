#pragma once

#include "question/AnswerCodec.h"

#include <string>

namespace tessaro::practice {

/// What a number button's colour says, in words: "未做", "做对" or "做错".
std::string verdictWords(question::Verdict verdict);
/// The sentence a checked question reads: the same words the answer panel shows, or nothing
/// for a question not yet marked.
std::string verdictLine(question::Verdict verdict);

} // namespace tessaro::practice
