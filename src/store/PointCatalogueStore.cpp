#include "PointCatalogueStore.h"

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

std::vector<CatalogueEntryRow> PointCatalogueStore::catalogue() {
    std::vector<CatalogueEntryRow> rows;
    auto st = m_db.prepare("select id, n, q, q1, q2, q4 from tab_fgmc order by bh");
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
    auto st = m_db.prepare("select count(*) as icou1 from tab_rule where (id = ?)");
    st.bind(1, entryId);
    return st.step() ? st.integer(0) : 0;
}

std::vector<ArticleRow> PointCatalogueStore::articlesOf(const std::string& entryId) {
    std::vector<ArticleRow> rows;
    auto st = m_db.prepare(std::string("select ") + kArticleColumns +
                           " from tab_rule where id = ? order by ftid");
    st.bind(1, entryId);
    while (st.step())
        rows.push_back(readArticle(st));
    return rows;
}

Blob PointCatalogueStore::articleText(const std::string& ftid) {
    auto st = m_db.prepare("select n from tab_rule where ftid = ?");
    st.bind(1, ftid);
    return st.step() && !st.isNull(0) ? st.blob(0) : Blob{};
}

std::vector<ArticleRow> PointCatalogueStore::articlesByCode(const std::vector<std::string>& ftids) {
    std::vector<ArticleRow> rows;
    auto st =
        m_db.prepare(std::string("select ") + kArticleColumns + " from tab_rule where ftid = ?");
    for (const std::string& ftid : ftids) {
        st.reset();
        st.bind(1, ftid);
        if (st.step())
            rows.push_back(readArticle(st));
    }
    return rows;
}

std::optional<std::string> PointCatalogueStore::entryName(const std::string& entryId) {
    auto st = m_db.prepare("select n from tab_fgmc where id = ?");
    st.bind(1, entryId);
    return st.step() ? std::optional<std::string>(st.text(0)) : std::nullopt;
}

std::optional<QuestionPoints> PointCatalogueStore::questionPoints(const std::string& questionId) {
    auto st = m_db.prepare("select k3,k4,k5,k6,k7,k8,k9,k10,k11,k12 from tab_answ where a1 = ?");
    st.bind(1, questionId);
    if (!st.step())
        return std::nullopt;
    QuestionPoints points;
    for (int i = 0; i < 10; ++i)
        points[i] = st.optionalText(i);
    return points;
}

} // namespace tessaro::store
