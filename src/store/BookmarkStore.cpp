#include "BookmarkStore.h"

#include "ChapterPrefix.h"
#include "Clock.h"
#include "DataModule.h"
#include "JetSql.h"

namespace tessaro::store {

namespace {

/// The marked questions. The marks lead the join (a cross join keeps that order): they are few,
/// and without it SQLite may walk every question looking for its mark.
constexpr const char* kMarkedQuestions = " from tab_mark m cross join tab_answ a on a.A1 = m.qid";

constexpr std::string_view kTable = R"(
create table if not exists tab_mark (
  qid text collate nocase primary key, day text not null);
)";

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

/// The question columns read through the alias a.
std::string aliasedColumns() {
    std::string columns;
    for (const char* c = kQuestionColumns; *c; ++c) {
        if (c == kQuestionColumns || c[-1] == ',')
            columns += "a.";
        columns += *c;
    }
    return columns;
}

} // namespace

void BookmarkStore::createTable(Database& db) {
    db.exec(kTable);
}

bool BookmarkStore::isMarked(std::string_view id) {
    auto& st = m_module.cached("select count(*) from tab_mark where qid = ?").bind(1, id);
    const bool marked = st.step() && st.integer(0) > 0;
    st.reset();
    return marked;
}

void BookmarkStore::setMarked(std::string_view id, bool marked) {
    Transaction tx(m_module.db());
    if (marked)
        m_module.cached("insert or ignore into tab_mark (qid, day) values (?, ?)")
            .bind(1, id)
            .bind(2, today())
            .run();
    else
        m_module.cached("delete from tab_mark where qid = ?").bind(1, id).run();
    tx.commit();
}

bool BookmarkStore::toggle(std::string_view id) {
    const bool marked = !isMarked(id);
    setMarked(id, marked);
    return marked;
}

std::vector<std::string> BookmarkStore::ids() {
    std::vector<std::string> out;
    auto st =
        m_module.db().prepare(std::string("select m.qid") + kMarkedQuestions + " order by m.qid");
    while (st.step())
        out.push_back(st.text(0));
    return out;
}

std::vector<std::string> BookmarkStore::chapters() {
    std::vector<std::string> out;
    auto st = m_module.db().prepare(std::string("select a.A10") + kMarkedQuestions +
                                    " where a.A10 is not null");
    while (st.step())
        out.push_back(st.text(0));
    return out;
}

QuestionListQuery BookmarkStore::list(const std::string& chapterCode) {
    std::string sql = "select " + aliasedColumns() + kMarkedQuestions;
    std::vector<std::string> params;
    if (!chapterCode.empty()) {
        sql += " where " + chapterPrefix("a.A10", "?1", "?2");
        params = {std::to_string(characterCount(chapterCode)), chapterCode};
    }
    sql += " order by a.a13, a.a10, a.xx, a.a1";
    return {sql, params};
}

long long BookmarkStore::countBelow(const std::string& chapterCode) {
    auto st =
        m_module.db().prepare(jet::translate(std::string("select count(*)") + kMarkedQuestions +
                                             " where " + chapterPrefix("a.A10", "?1", "?2")));
    st.bind(1, std::to_string(characterCount(chapterCode)));
    st.bind(2, chapterCode);
    return st.step() ? st.integer(0) : 0;
}

std::vector<std::string> BookmarkStore::dangling(Database& db) {
    std::vector<std::string> out;
    if (!db.hasTable(kTableName))
        return out;
    auto st = db.prepare("select qid from tab_mark where qid not in (select A1 from tab_answ) "
                         "order by qid");
    while (st.step())
        out.push_back(st.text(0));
    return out;
}

} // namespace tessaro::store
