#include "AnswerHistoryStore.h"

#include "AnswerRule.h"
#include "DataModule.h"

namespace tessaro::store {

void AnswerHistoryStore::visitQuestions(const std::function<void(const AnswerState&)>& visit) {
    // One pass without sorting: grouping in SQL costs several times the scan on a large bank.
    // The answers are compared here rather than in SQL, where a function call per row costs
    // more than reading the row.
    Statement st = m_module.db().prepare(
        "select a.A13, a.A10, a.E1, a.E2, a.A2, a.E4, r.stab, r.lastday from tab_answ a "
        "left join tab_review r on r.qid = a.A1 where a.F1 <> 1");
    AnswerState state;
    std::string answer, key;
    while (st.step()) {
        state.type = static_cast<int>(st.integer(0));
        state.chapter = st.text(1);
        answer = st.text(3);
        state.answered = holdsAnswer(answer);
        if (state.answered) {
            key = st.text(4);
            state.right = isRightAnswer(answer, key);
            state.day = st.text(2);
            state.onWrongList = st.integer(5) < 0;
            state.stability = st.isNull(6) ? 0 : st.real(6);
            state.lastReview = st.isNull(7) ? std::string() : st.text(7);
        } else {
            state.right = state.onWrongList = false;
            state.day.clear();
            state.stability = 0;
            state.lastReview.clear();
        }
        visit(state);
    }
}

} // namespace tessaro::store
