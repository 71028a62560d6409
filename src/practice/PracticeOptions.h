#pragma once

#include "store/ReviewScheduler.h"

#include <string>

namespace tessaro::practice {

/// Where a practice run over a chapter's list and one over a knowledge point's list differ.
struct PracticeOptions {
    /// Caption of the void button while the question on screen is not voided.
    std::string voidCaption = "题目作废";
    /// What "完成" says when no answer was given.
    std::string emptyAnswerText = "请先做出答案！";
    /// Whether the caption of the self-assessment page names the selected question type.
    bool typeOnSelfAssessedPage = true;
    /// Whether a question the learner edited is pointed out ("本题被您修改过").
    bool marksEditedQuestions = true;
    /// Where the run's answers come from, for the review log.
    store::ReviewSource source = store::ReviewSource::Practice;

    /// Practice of a chapter's list, started from the navigator.
    static PracticeOptions chapter() { return {}; }
    /// Practice of every question that refers to one knowledge point.
    static PracticeOptions point() {
        return {"本题作废", "题还没做呢！", false, false, store::ReviewSource::Point};
    }
    /// The daily review of the questions due.
    static PracticeOptions review() {
        PracticeOptions options;
        options.source = store::ReviewSource::Review;
        return options;
    }
};

} // namespace tessaro::practice
