#include "PointCatalogueStore.h"

#include "DataModule.h"
#include "SqlLists.h"

namespace tessaro::store {

void PointCatalogueStore::countAnswer(const std::vector<std::string>& points,
                                      const std::vector<std::string>& sections,
                                      const std::vector<std::string>& tops, bool firstEver,
                                      bool wrong) {
    const auto count = [&](const char* table, const char* key,
                           const std::vector<std::string>& ids) {
        if (ids.empty())
            return;
        Statement& st = m_module.cached(std::string("update ") + table +
                                        " set q2=q2+1, q1=q1+?1, q4=q4+?2 where " + key + " in " +
                                        sql::placeholders(ids.size()));
        st.bind(1, firstEver ? 1 : 0).bind(2, wrong ? 1 : 0);
        sql::bindAll(st, 3, ids);
        st.run();
    };
    count("tab_rule", "ftid", points);
    count("tab_fgmc", "id", sections);
    count("tab_fgmc", "id", tops);
}

} // namespace tessaro::store
