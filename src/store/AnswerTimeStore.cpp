#include "AnswerTimeStore.h"

#include "Schema.h"
#include "Text.h"

namespace tessaro::store {

std::vector<AnswerTimeRow> AnswerTimeStore::rows(int paperKind) {
    std::vector<AnswerTimeRow> rows;
    auto st = m_db.prepare("select A1, coalesce(B1, ''), coalesce(time, 0) from " +
                           schema::typeTableName(paperKind) + " order by rowid");
    while (st.step())
        rows.push_back({static_cast<int>(st.integer(0)), trimBlanks(st.text(1)), st.real(2)});
    return rows;
}

void AnswerTimeStore::save(int paperKind, const std::vector<AnswerTimeRow>& times) {
    Transaction transaction(m_db);
    auto update =
        m_db.prepare("update " + schema::typeTableName(paperKind) + " set time = ?1 where A1 = ?2");
    for (const auto& row : times) {
        update.bind(1, row.minutes).bind(2, row.typeCode);
        update.run();
    }
    transaction.commit();
}

} // namespace tessaro::store
