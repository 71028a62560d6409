#include "PaperStore.h"

#include "DataModule.h"
#include "Schema.h"

namespace tessaro::store {

void PaperStore::dropPaper(std::string_view tableName) {
    if (!schema::isPaperTableName(tableName))
        return;
    Database& db = m_module.db();
    try {
        Transaction tx(db);
        if (db.hasTable(tableName))
            db.exec("drop table \"" + std::string(tableName) + "\"");
        Statement st(db, "delete from tab_cj where A1 = ?");
        st.bind(1, tableName).run();
        tx.commit();
    } catch (const DbError&) {
        // A paper that cannot be removed stays as it was; callers carry on.
    }
}

} // namespace tessaro::store
