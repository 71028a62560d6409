#include "ChartStore.h"

namespace tessaro::store {

std::vector<ChartChapter> ChartStore::chapters() {
    std::vector<ChartChapter> rows;
    auto st = m_db.prepare("select coalesce(C2, ''), C3, C4, D1, D2 from tab_kmmc where C7 = ?1 "
                           "order by rowid");
    st.bind(1, "0");
    while (st.step())
        rows.push_back({st.text(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4)});
    return rows;
}

std::int64_t ChartStore::totalQuestions() {
    auto st = m_db.prepare("select sum(C3) as sumc3 from tab_kmmc where C7 = ?1");
    st.bind(1, "0");
    return st.step() && !st.isNull(0) ? st.integer(0) : 0;
}

} // namespace tessaro::store
