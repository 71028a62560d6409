#pragma once

#include "Fsrs.h"

#include <string>

namespace tessaro::store {

/// Where a recorded answer was given; kept with every row of the review log.
enum class ReviewSource {
    Practice = 1, ///< practice of a chapter's list
    Point = 2,    ///< practice of a knowledge point's questions
    Search = 3,   ///< practice of a search result
    Review = 4,   ///< the daily review
    Exam = 5,     ///< a mock examination
};

/// The grades the program gives: wrong counts as "again", right as "good"; a self-assessed
/// "不会" and "会" likewise.
inline constexpr int kGradeWrong = 1;
inline constexpr int kGradeRight = 3;
inline int gradeOf(bool right) {
    return right ? kGradeRight : kGradeWrong;
}

/// What the schedule is computed with: the model's parameters (the learner's own once fitted),
/// the desired retention and the longest interval.
struct ReviewSettings {
    fsrs::Parameters parameters = fsrs::kDefaultParameters;
    double retention = 0.9;    ///< recall probability at which a question falls due, 0.70..0.97
    int maximumInterval = 365; ///< days, at most
    static constexpr double kMinRetention = 0.70;
    static constexpr double kMaxRetention = 0.97;
};

/// The review state of one question: its memory (see Fsrs.h) and its days.
struct ReviewState {
    double stability = 0;  ///< days until the recall probability falls to 90 %; 0: never answered
    double difficulty = 0; ///< 1..10
    std::string lastDay;   ///< ISO day of the last answer
    std::string due;       ///< ISO day the question is due again

    bool fresh() const { return stability <= 0; }
    fsrs::Memory memory() const { return {stability, difficulty}; }
};

/// The FSRS-6 review schedule over calendar days: an answer given on the same day as the
/// previous one follows the short-term rule, a later one the long-term rules; the question is
/// due again when its recall probability falls to the desired retention.
class ReviewScheduler {
public:
    explicit ReviewScheduler(const ReviewSettings& settings = {})
        : m_model(settings.parameters, settings.retention, settings.maximumInterval) {}
    const fsrs::Scheduler& model() const { return m_model; }

    /// The state after an answer of `grade` (1..4) given on `day` (an ISO day).
    ReviewState next(const ReviewState& before, int grade, const std::string& day) const;
    /// The probability of recalling the question on `day`; 0 for a question never answered.
    double recall(const ReviewState& state, const std::string& day) const;
    /// Whole days from `from` to `to`, never negative (a clock set back counts as the same day).
    static int elapsedDays(const std::string& from, const std::string& to);

private:
    fsrs::Scheduler m_model;
};

} // namespace tessaro::store
