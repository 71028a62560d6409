#include "StudyLogStore.h"

namespace tessaro::store {

std::vector<LogDay> StudyLogStore::daysNewestFirst() {
    std::vector<LogDay> days;
    auto st = m_db.prepare("select A1, B1, B2, A2, A3, D1, coalesce(A4, '') "
                           "from tab_rz order by A1 desc");
    while (st.step()) {
        days.push_back(LogDay{st.text(0), static_cast<int>(st.integer(1)),
                              static_cast<int>(st.integer(2)), static_cast<int>(st.integer(3)),
                              static_cast<int>(st.integer(4)), st.optionalText(5), st.text(6)});
    }
    return days;
}

LogTotals StudyLogStore::totals() {
    auto st = m_db.prepare(
        "select coalesce(sum(A2), 0) as count_d1, coalesce(sum(A3), 0) as count_d2 from tab_rz");
    st.step();
    return LogTotals{st.integer(0), st.integer(1)};
}

} // namespace tessaro::store
