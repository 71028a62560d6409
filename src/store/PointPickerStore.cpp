#include "PointPickerStore.h"

#include "Text.h"

namespace tessaro::store {

namespace {

std::string textOr(const Statement& st, int column) {
    return st.isNull(column) ? std::string() : st.text(column);
}

std::string rtrim(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

} // namespace

std::vector<CatalogueChoice> PointPickerStore::entries() {
    std::vector<CatalogueChoice> out;
    Statement st(m_db, "select id, n from tab_fgmc where length(id) = 6 or length(id) = 2 "
                       "order by bh, id");
    while (st.step())
        out.push_back({st.text(0), textOr(st, 1)});
    return out;
}

std::vector<ArticleChoice> PointPickerStore::articlesOf(const std::string& entryId) {
    std::vector<ArticleChoice> out;
    Statement st(m_db, "select ftid, sn from tab_rule where id = ? order by ftid");
    st.bind(1, entryId);
    while (st.step())
        out.push_back({st.text(0), rtrim(textOr(st, 1))});
    return out;
}

std::optional<std::string> PointPickerStore::storedPointLine(const std::string& ftid) {
    Statement st(m_db, "select f.n, r.sn from tab_rule r left join tab_fgmc f on f.id = r.id "
                       "where r.ftid = ?");
    st.bind(1, ftid);
    if (!st.step())
        return std::nullopt;
    return textOr(st, 0) + rtrim(textOr(st, 1));
}

} // namespace tessaro::store
