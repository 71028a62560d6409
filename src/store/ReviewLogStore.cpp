#include "ReviewLogStore.h"

#include "DataModule.h"

namespace tessaro::store {

namespace {

// id orders the answers as recorded; ms is UTC milliseconds, day the local day the schedule
// counts with, dur milliseconds, src a ReviewSource.
constexpr std::string_view kTable = R"(
create table tab_revlog (
  id integer primary key, qid text collate nocase not null, ms integer not null,
  day text not null, grade integer not null, dur integer not null, src integer not null);
create index ix_revlog_qid on tab_revlog(qid, id);
)";

} // namespace

void ReviewLogStore::createTable(Database& db) {
    db.exec(kTable);
}

void ReviewLogStore::append(const ReviewLogEntry& e) {
    m_module
        .cached("insert into tab_revlog (qid, ms, day, grade, dur, src) "
                "values (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, e.id)
        .bind(2, e.timeMs)
        .bind(3, e.day)
        .bind(4, e.grade)
        .bind(5, e.durationMs)
        .bind(6, static_cast<int>(e.source))
        .run();
}

std::int64_t ReviewLogStore::count(Database& db) {
    if (!db.hasTable(kTableName))
        return 0;
    return db.scalarInt("select count(*) from tab_revlog").value_or(0);
}

void ReviewLogStore::forEach(Database& db, bool byQuestion,
                             const std::function<void(const ReviewLogEntry&)>& visit) {
    if (!db.hasTable(kTableName))
        return;
    auto st = db.prepare(std::string("select qid, ms, day, grade, dur, src from tab_revlog ") +
                         (byQuestion ? "order by qid, id" : "order by id"));
    ReviewLogEntry e;
    while (st.step()) {
        e.id = st.text(0);
        e.timeMs = st.integer(1);
        e.day = st.text(2);
        e.grade = static_cast<int>(st.integer(3));
        e.durationMs = st.integer(4);
        e.source = static_cast<ReviewSource>(st.integer(5));
        visit(e);
    }
}

} // namespace tessaro::store
