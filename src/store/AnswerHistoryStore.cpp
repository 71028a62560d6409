#include "AnswerHistoryStore.h"

#include "DataModule.h"

namespace tessaro::store {

void AnswerHistoryStore::visitQuestions(const std::function<void(const AnswerState&)>& visit) {
    // One pass without sorting: grouping in SQL costs several times the scan on a large bank.
    Statement st = m_module.db().prepare(
        "select A13, A10, E1, coalesce(E2 > '' and E2 <> 'zero', 0), coalesce(E2 = A2, 0), "
        "coalesce(E4 < 0, 0) from tab_answ where F1 <> 1");
    AnswerState state;
    while (st.step()) {
        state.type = static_cast<int>(st.integer(0));
        state.chapter = st.text(1);
        state.day = st.text(2);
        state.answered = st.integer(3) != 0;
        state.right = st.integer(4) != 0;
        state.onWrongList = st.integer(5) != 0;
        visit(state);
    }
}

} // namespace tessaro::store
