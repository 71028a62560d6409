#include "ReviewStore.h"

#include "DataModule.h"

namespace tessaro::store {

namespace {

constexpr std::string_view kTable = R"(
create table tab_review (
  qid text collate nocase primary key, due text not null, ivl integer not null,
  ease real not null, reps integer not null, lapses integer not null, lastday text not null);
create index ix_review_due on tab_review(due, qid);
)";

/// The questions joined to their schedule, due on ?1 or earlier and not voided.
constexpr const char* kDueFrom =
    " from tab_review r join tab_answ a on a.A1 = r.qid where r.due <= ?1 and a.f1 <> 1";

} // namespace

void ReviewStore::createTable(Database& db) {
    db.exec(kTable);
}

void ReviewStore::scheduleHistory(Database& db, const std::string& today,
                                  const ReviewParameters& p) {
    // ?1 today, ?2 and ?3 the first two intervals, ?4 the initial ease. The last answer's day
    // is taken no later than today, so that the due day never precedes it.
    auto st = db.prepare(R"(
insert into tab_review (qid, due, ivl, ease, reps, lapses, lastday)
select A1,
  case when E4 < 0 then max(last, min(date(last, '+1 day'), ?1))
       else date(last, '+' || ivl || ' days') end,
  ivl, ?4, case when E4 < 0 then 0 else reps end, case when E4 < 0 then 1 else 0 end, last
from (
  select A1, E4, min(coalesce(date(E1), ?1), ?1) as last,
    case when E4 >= 0 and E3 >= 2 then 2 else 1 end as reps,
    case when E4 >= 0 and E3 >= 2 then ?3 else ?2 end as ivl
  from tab_answ where E3 > 0 or E4 < 0))");
    st.bind(1, today).bind(2, p.firstInterval).bind(3, p.secondInterval).bind(4, p.initialEase);
    st.run();
}

std::optional<ReviewState> ReviewStore::state(std::string_view id) {
    Statement& st = m_module.cached(
        "select due, ivl, ease, reps, lapses, lastday from tab_review where qid = ?");
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    ReviewState state{st.text(0),
                      static_cast<int>(st.integer(1)),
                      st.real(2),
                      static_cast<int>(st.integer(3)),
                      static_cast<int>(st.integer(4)),
                      st.text(5)};
    st.reset();
    return state;
}

void ReviewStore::save(std::string_view id, const ReviewState& s) {
    m_module
        .cached("insert or replace into tab_review (qid, due, ivl, ease, reps, lapses, lastday) "
                "values (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, id)
        .bind(2, s.due)
        .bind(3, s.interval)
        .bind(4, s.ease)
        .bind(5, s.repetitions)
        .bind(6, s.lapses)
        .bind(7, s.lastDay)
        .run();
}

std::int64_t ReviewStore::dueCount(const std::string& today) {
    // The due days' index holds the ids, and the few voided questions come from their own
    // index, so the count visits no question row.
    Statement& st = m_module.cached("select count(*) from tab_review where due <= ?1 and qid not "
                                    "in (select A1 from tab_answ where F1 = 1)");
    st.bind(1, today);
    const std::int64_t count = st.step() ? st.integer(0) : 0;
    st.reset();
    return count;
}

QuestionListQuery ReviewStore::dueList(const std::string& day) {
    std::string columns;
    for (const char* c = kQuestionColumns; *c; ++c) {
        if (c == kQuestionColumns || c[-1] == ',')
            columns += "a.";
        columns += *c;
    }
    return {"select " + columns + kDueFrom + " order by r.due, r.qid", {day}};
}

std::vector<ReviewStore::Finding> ReviewStore::check(Database& db, const ReviewParameters& p) {
    std::vector<Finding> found;
    if (!db.hasTable(kTableName))
        return found; // a bank of version 1, whose schedule is made when the program opens it
    auto st = db.prepare("select r.qid, r.due, r.ivl, r.ease, r.reps, r.lapses, r.lastday, "
                         "a.A1 is not null from tab_review r left join tab_answ a "
                         "on a.A1 = r.qid order by r.qid");
    while (st.step()) {
        const std::string id = st.text(0), due = st.text(1), last = st.text(6);
        const auto say = [&](std::string message) { found.push_back({id, std::move(message)}); };
        if (st.integer(7) == 0)
            say("names no question");
        if (addDays(due, 0) != due)
            say("due day \"" + due + "\" is no ISO day");
        if (addDays(last, 0) != last)
            say("last review day \"" + last + "\" is no ISO day");
        else if (due < last)
            say("due day " + due + " precedes the last review " + last);
        if (st.integer(2) < 1 || st.integer(2) > p.maximumInterval)
            say("interval " + std::to_string(st.integer(2)) + " days is out of range");
        // A right answer never raises the ease at the grades the scheduler gives.
        const bool easeRises = p.rightGrade > 4;
        if (st.real(3) < p.minimumEase - 1e-9 || (!easeRises && st.real(3) > p.initialEase + 1e-9))
            say("ease " + std::to_string(st.real(3)) + " is out of range");
        if (st.integer(4) < 0 || st.integer(5) < 0)
            say("repetitions and lapses must not be negative");
    }
    return found;
}

} // namespace tessaro::store
