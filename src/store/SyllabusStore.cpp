#include "SyllabusStore.h"

#include "DataModule.h"
#include "Schema.h"
#include "SqlLists.h"

namespace tessaro::store {

int ChapterRow::level() const {
    int count = 0;
    for (char c : C1)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

namespace {

constexpr const char* kChapterColumns = "C1, C1_1, C2, C3, C4, D1, D2, C6";

ChapterRow chapterRow(const Statement& st) {
    ChapterRow row;
    row.C1 = st.text(0);
    row.C1_1 = st.text(1);
    row.C2 = st.text(2);
    row.C3 = st.integer(3);
    row.C4 = st.integer(4);
    row.D1 = st.integer(5);
    row.D2 = st.integer(6);
    row.C6 = st.text(7);
    return row;
}

} // namespace

std::vector<ChapterRow> SyllabusStore::chapters() {
    std::vector<ChapterRow> rows;
    auto st = m_module.db().prepare(std::string("select ") + kChapterColumns +
                                    " from tab_kmmc where c1<>'xx' order by bh, C1");
    while (st.step())
        rows.push_back(chapterRow(st));
    return rows;
}

std::optional<ChapterRow> SyllabusStore::chapter(std::string_view code) {
    Statement& st =
        m_module.cached(std::string("select ") + kChapterColumns + " from tab_kmmc where C1 = ?");
    st.bind(1, code);
    std::optional<ChapterRow> found;
    if (st.step())
        found = chapterRow(st);
    st.reset();
    return found;
}

SyllabusTotals SyllabusStore::totals() {
    SyllabusTotals totals;
    auto st = m_module.db().prepare("select sum(C3) as count_c3,sum(D1) as count_d1,"
                                    "sum(D2) as count_d2 from tab_kmmc where len(c1)=6");
    if (st.step()) {
        totals.questions = st.integer(0);
        totals.answers = st.integer(1);
        totals.wrong = st.integer(2);
    }
    return totals;
}

std::optional<SyllabusStore::Heading> SyllabusStore::heading(std::string_view code) {
    Statement& st = m_module.cached("select C1_1, length(jx) from tab_kmmc where C1 = ?");
    st.bind(1, code);
    std::optional<Heading> found;
    if (st.step())
        found = Heading{st.text(0), !st.isNull(1) && st.integer(1) >= 1};
    st.reset();
    return found;
}

std::optional<std::string> SyllabusStore::name(std::string_view code) {
    Statement& st = m_module.cached("select C2 from tab_kmmc where C1 = ?");
    st.bind(1, code);
    std::optional<std::string> found;
    if (st.step())
        found = st.text(0);
    st.reset();
    return found;
}

std::optional<Blob> SyllabusStore::guidance(std::string_view code) {
    auto st = m_module.db().prepare("select jx from tab_kmmc where C1 = ?");
    st.bind(1, code);
    if (!st.step() || st.isNull(0))
        return std::nullopt;
    return st.blob(0);
}

std::map<int, std::string> SyllabusStore::subjectNames() {
    std::map<int, std::string> names;
    auto st = m_module.db().prepare(
        "select C1, C2 from tab_kmmc where length(C1) = 1 and C1 between '1' and '5'");
    while (st.step())
        names.emplace(st.text(0)[0] - '0', st.text(1));
    return names;
}

void SyllabusStore::countAnswer(std::string_view chapterCode, bool firstEver, bool wrong) {
    if (chapterCode.empty())
        return;
    // The code and each of its leading parts, down to the subject's single character.
    std::vector<std::string> codes;
    for (std::size_t length = chapterCode.size(); length >= 1; --length)
        codes.emplace_back(chapterCode.substr(0, length));
    Statement& st = m_module.cached("update tab_kmmc set C4=C4+?1, D1=D1+1, D2=D2+?2 where C1 in " +
                                    sql::placeholders(codes.size()));
    st.bind(1, firstEver ? 1 : 0).bind(2, wrong ? 1 : 0);
    sql::bindAll(st, 3, codes);
    st.run();
}

void SyllabusStore::refreshRates() {
    // The condition reads as the partial index's does, so only the stale rows are visited.
    const std::string rate = schema::kChapterRate;
    m_module.cached("update tab_kmmc set C6 = " + rate + " where C6 is not " + rate).run();
}

std::optional<std::string> SyllabusStore::subjectNamed(std::string_view name) {
    auto st = m_module.db().prepare(
        "select C1 from tab_kmmc where length(C1) = 1 and C2 = ?1 order by C1");
    st.bind(1, name);
    return st.step() ? std::optional<std::string>(st.text(0)) : std::nullopt;
}

std::optional<std::string> SyllabusStore::freeSubjectCode(std::string_view candidates) {
    auto st = m_module.db().prepare("select 1 from tab_kmmc where C1 = ?1");
    for (char c : candidates) {
        st.reset();
        if (!st.bind(1, std::string(1, c)).step())
            return std::string(1, c);
    }
    return std::nullopt;
}

std::vector<std::string> SyllabusStore::childCodes(std::string_view parent,
                                                   std::size_t childLength) {
    auto st = m_module.db().prepare("select C1 from tab_kmmc where length(C1) = ?1 and C1 >= ?2 "
                                    "and C1 < ?2 || char(1114111) order by C1");
    st.bind(1, static_cast<std::int64_t>(childLength)).bind(2, parent);
    std::vector<std::string> codes;
    while (st.step())
        codes.push_back(st.text(0));
    return codes;
}

void SyllabusStore::addRow(std::string_view code, std::string_view label, std::string_view name) {
    m_module.db()
        .prepare("insert into tab_kmmc (C1, C1_1, C2, C3, C4, D1, D2, C6, C7, bh) values "
                 "(?1, ?2, ?3, 0, 0, 0, 0, '0', '0', "
                 "(select coalesce(max(bh), 0) + 1 from tab_kmmc))")
        .bind(1, code)
        .bind(2, label)
        .bind(3, name)
        .run();
}

std::vector<ChartChapter> SyllabusStore::chartChapters() {
    std::vector<ChartChapter> rows;
    auto st = m_module.db().prepare(
        "select coalesce(C2, ''), C3, C4, D1, D2 from tab_kmmc where C7 = ?1 order by rowid");
    st.bind(1, "0");
    while (st.step())
        rows.push_back({st.text(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4)});
    return rows;
}

long long SyllabusStore::chartQuestions() {
    auto st = m_module.db().prepare("select sum(C3) as sumc3 from tab_kmmc where C7 = ?1");
    st.bind(1, "0");
    return st.step() && !st.isNull(0) ? st.integer(0) : 0;
}

} // namespace tessaro::store
