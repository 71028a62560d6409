#pragma once

#include "QuestionRow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/ReviewScheduler.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro::question {

/// The knowledge points of a question as the counters take them: the ids from K3 up to the first
/// empty one, their 6-character sections and their 2-character top entries.
struct PointLists {
    std::vector<std::string> points, sections, tops;
};
PointLists pointLists(const QuestionRow& row);

/// The answer event's flags for a new answer, worked out from the row before it changes.
store::AnswerFlags answerFlags(const QuestionRow& row, const std::string& answer,
                               const std::string& today);

/// Writes answers and voiding back to a question's bank row, with the counters they move and
/// the question's review schedule. Each call is one transaction: if any statement fails,
/// neither the row, a counter nor the schedule changes, and the row in memory keeps its old
/// state too.
class AnswerRecorder {
public:
    explicit AnswerRecorder(store::DataModule& module,
                            store::ReviewSource source = store::ReviewSource::Practice)
        : m_module(module), m_source(source) {}

    /// A question has just been put before the learner: the review log takes the time from
    /// now to its answer as the answer's duration.
    void questionShown();

    /// Records the answer given in this run. A changed, non-empty answer is counted in the
    /// daily log, the chapter rows and the knowledge points, and moves E3, E4 and the review
    /// schedule; the same answer again only refreshes E1; an empty answer only clears E2_1.
    void RecordAnswer(QuestionRow& row, const std::string& answer);

    /// Counts one answer event in the daily log, the chapter rows and the knowledge points,
    /// with the flags worked out from `row` as it stood before the answer (a paper row in the
    /// exam). No transaction of its own: callers hold the one of the answer.
    void CountAnswer(const QuestionRow& row, const std::string& answer);

    /// Applies the history rule to the bank row of question `id`: E4 from the bank row's E2 and
    /// E4, E3 + 1, E2_1 and E2 the answer, E1 today. False when the bank holds no such question.
    /// Moves the question's review schedule on as well. No transaction of its own.
    bool RecordInBank(const std::string& id, const std::string& answer);

    /// Voids the question (F1 = 1, E2 = "zero") or takes the void back (F1 = 0; E2 cleared
    /// when the question was never answered, so that it is new again, else kept).
    void setVoided(QuestionRow& row, bool voided);

private:
    /// Writes E2_1, E2, E1 (today), E3 and E4 of the row to its bank row.
    void storeAnswer(QuestionRow& row, const std::string& answer);
    /// Logs a right or wrong answer given now and moves the question's review schedule on.
    /// Runs before the bank row takes the answer.
    void scheduleReview(const std::string& id, bool right);

    store::DataModule& m_module;
    store::ReviewSource m_source;
    std::optional<store::Clock::TimePoint> m_shown;
};

} // namespace tessaro::question
