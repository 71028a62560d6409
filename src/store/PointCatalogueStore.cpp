#include "PointCatalogueStore.h"

#include "DataModule.h"
#include "SqlLists.h"
#include "Text.h"

namespace tessaro::store {

namespace {

constexpr const char* kArticleColumns = "ftid, id, sn, q, q1, q2, q4";

ArticleRow readArticle(const Statement& st) {
    ArticleRow row;
    row.ftid = st.text(0);
    row.id = st.text(1);
    row.sn = st.text(2);
    row.q = st.integer(3);
    row.q1 = st.integer(4);
    row.q2 = st.integer(5);
    row.q4 = st.integer(6);
    return row;
}

} // namespace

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

std::vector<CatalogueEntryRow> PointCatalogueStore::catalogue() {
    std::vector<CatalogueEntryRow> rows;
    auto st = m_module.db().prepare("select id, n, q, q1, q2, q4 from tab_fgmc order by bh");
    while (st.step()) {
        CatalogueEntryRow row;
        row.id = st.text(0);
        row.n = st.text(1);
        for (int i = 0; i < 4; ++i)
            row.counters[i] = st.text(2 + i);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int64_t PointCatalogueStore::articleCount(const std::string& entryId) {
    auto st = m_module.db().prepare("select count(*) as icou1 from tab_rule where (id = ?)");
    st.bind(1, entryId);
    return st.step() ? st.integer(0) : 0;
}

std::vector<ArticleRow> PointCatalogueStore::articlesOf(const std::string& entryId) {
    std::vector<ArticleRow> rows;
    auto st = m_module.db().prepare(std::string("select ") + kArticleColumns +
                                    " from tab_rule where id = ? order by ftid");
    st.bind(1, entryId);
    while (st.step())
        rows.push_back(readArticle(st));
    return rows;
}

Blob PointCatalogueStore::articleText(const std::string& ftid) {
    auto st = m_module.db().prepare("select n from tab_rule where ftid = ?");
    st.bind(1, ftid);
    return st.step() && !st.isNull(0) ? st.blob(0) : Blob{};
}

std::vector<ArticleRow> PointCatalogueStore::articlesByCode(const std::vector<std::string>& ftids) {
    std::vector<ArticleRow> rows;
    auto st = m_module.db().prepare(std::string("select ") + kArticleColumns +
                                    " from tab_rule where ftid = ?");
    for (const std::string& ftid : ftids) {
        st.reset();
        st.bind(1, ftid);
        if (st.step())
            rows.push_back(readArticle(st));
    }
    return rows;
}

std::optional<PointCatalogueStore::PointArticle>
PointCatalogueStore::pointArticle(const std::string& ftid) {
    Statement& st = m_module.cached("select sn, n from tab_rule where ftid = ?");
    std::optional<PointArticle> found;
    if (st.bind(1, ftid).step())
        found = PointArticle{trimBlanks(st.text(0)), st.blob(1)};
    st.reset();
    return found;
}

std::vector<std::string> PointCatalogueStore::pointsNamed(const std::string& text) {
    std::vector<std::string> out;
    Statement& byId = m_module.cached("select ftid from tab_rule where ftid = ?");
    if (byId.bind(1, text).step())
        out.push_back(byId.text(0));
    byId.reset();
    if (!out.empty())
        return out;
    Statement& byLabel =
        m_module.cached("select ftid from tab_rule where trim(sn) = ? order by ftid");
    byLabel.bind(1, text);
    while (byLabel.step())
        out.push_back(byLabel.text(0));
    byLabel.reset();
    return out;
}

std::optional<std::string> PointCatalogueStore::entryName(const std::string& entryId) {
    Statement& st = m_module.cached("select n from tab_fgmc where id = ?");
    const auto name =
        st.bind(1, entryId).step() ? std::optional<std::string>(st.text(0)) : std::nullopt;
    st.reset();
    return name;
}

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

std::vector<CatalogueChoice> PointCatalogueStore::pickerEntries() {
    std::vector<CatalogueChoice> out;
    Statement st(m_module.db(), "select id, n from tab_fgmc where length(id) = 6 or "
                                "length(id) = 2 order by bh, id");
    while (st.step())
        out.push_back({st.text(0), textOr(st, 1)});
    return out;
}

std::vector<ArticleChoice> PointCatalogueStore::pointsOfEntry(const std::string& entryId) {
    std::vector<ArticleChoice> out;
    Statement st(m_module.db(), "select ftid, sn from tab_rule where id = ? order by ftid");
    st.bind(1, entryId);
    while (st.step())
        out.push_back({st.text(0), rtrim(textOr(st, 1))});
    return out;
}

std::optional<std::string> PointCatalogueStore::storedPointLine(const std::string& ftid) {
    Statement st(m_module.db(), "select f.n, r.sn from tab_rule r left join tab_fgmc f "
                                "on f.id = r.id where r.ftid = ?");
    st.bind(1, ftid);
    if (!st.step())
        return std::nullopt;
    return textOr(st, 0) + rtrim(textOr(st, 1));
}

} // namespace tessaro::store
