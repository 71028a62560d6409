#include "QuestionStore.h"

#include "DataModule.h"

namespace tessaro::store {

std::optional<QuestionStore::Text> QuestionStore::questionText(std::string_view id) {
    Statement& st = m_module.cached("select A15, jx from tab_exer where a1 = ?");
    st.bind(1, id);
    std::optional<Text> found;
    if (st.step()) {
        found.emplace();
        found->text = st.blob(0);
        if (!st.isNull(1))
            found->explanation = st.blob(1);
    }
    st.reset();
    return found;
}

std::optional<Blob> QuestionStore::groupStem(std::string_view groupId) {
    Statement& st = m_module.cached("select A15 from tab_title where A1=:A1");
    st.bind(1, groupId);
    std::optional<Blob> stem;
    if (st.step())
        stem = st.blob(0);
    st.reset();
    return stem;
}

} // namespace tessaro::store
