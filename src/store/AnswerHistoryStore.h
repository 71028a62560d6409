#pragma once

#include <functional>
#include <string>

namespace tessaro::store {

class DataModule;

/// What one question of the bank tells about the learner: its type and chapter, and whether
/// and when it was last answered, rightly or not.
struct AnswerState {
    int type = 0;        ///< A13
    std::string chapter; ///< A10
    /// E2 holds an answer (not empty, not "zero" of a voided question).
    bool answered = false;
    /// The last answer equals the key as the exam marks it (letter case ignored).
    bool right = false;
    /// E4 below 0: the question is on the wrong-question list.
    bool onWrongList = false;
    std::string day;        ///< E1, "YYYY-MM-DD"; empty when unknown
    double stability = 0;   ///< the memory state's stability; 0 without a state
    std::string lastReview; ///< the memory state's last answer day
};

/// The learner's history as the score forecast reads it from tab_answ: the only code that
/// reads the bank rows for it. Throws DbError on a database failure.
class AnswerHistoryStore {
public:
    explicit AnswerHistoryStore(DataModule& module) : m_module(module) {}

    /// Visits every question that is not voided (F1 <> 1), in no particular order.
    void visitQuestions(const std::function<void(const AnswerState&)>& visit);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
