#pragma once

#include "AnswerCodec.h"
#include "QuestionContent.h"

namespace tessaro::question {

/// What a question view shows, and where it puts the answer the learner enters: the question
/// run of practice and exam implements it, so that the view depends on neither.
class QuestionSource {
public:
    virtual ~QuestionSource() = default;

    /// The rich text of the question on screen.
    virtual const QuestionContent& content() const = 0;
    /// The answer page to show (0..5).
    virtual int page() const = 0;
    /// What the answer page shows.
    virtual const PageState& pageState() const = 0;
    /// The learner changed the answer on the page.
    virtual void setPageState(const PageState& state) = 0;
};

} // namespace tessaro::question
