#pragma once

#include "question/AnswerCodec.h"
#include "question/QuestionContent.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro::question {

/// What a question window reads aloud: the question as shown and, once it is answered, the
/// verdict as the answer panel shows it.
struct ReadingMaterial {
    const QuestionContent* content = nullptr;
    std::optional<Comparison> verdict;
};

/// The utterances in the order they are spoken: the group's stem, the question line by line
/// (so each option is its own utterance), and after answering the verdict, the learner's and
/// the right answer, then "解析：" and the explanation line by line. Blank lines are left out.
std::vector<std::string> readingSequence(const ReadingMaterial& material);

} // namespace tessaro::question
