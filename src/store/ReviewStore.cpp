#include "ReviewStore.h"

#include "Clock.h"
#include "DataModule.h"
#include "IsoDays.h"
#include "SettingsStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

namespace tessaro::store {

namespace {

constexpr std::string_view kSm2Table = R"(
create table tab_review (
  qid text collate nocase primary key, due text not null, ivl integer not null,
  ease real not null, reps integer not null, lapses integer not null, lastday text not null);
create index ix_review_due on tab_review(due, qid);
)";

// stab and diff are the memory state, lastday the day of the last answer. The seed (seedstab,
// seeddiff, seedday; NULL when the question had no answers before the log) is the state the
// log's answers start from, and seedanswers the question's answer counter E3 at that point.
constexpr std::string_view kTable = R"(
create table tab_review (
  qid text collate nocase primary key, due text not null, stab real not null,
  diff real not null, lastday text not null, seedstab real, seeddiff real, seedday text,
  seedanswers integer not null default 0);
create index ix_review_due on tab_review(due, qid);
)";

/// The questions joined to their schedule, due on ?1 or earlier and not voided.
constexpr const char* kDueFrom =
    " from tab_review r join tab_answ a on a.A1 = r.qid where r.due <= ?1 and a.f1 <> 1";

std::string formatParameters(const fsrs::Parameters& w) {
    std::string out;
    char buffer[32];
    for (double x : w) {
        std::snprintf(buffer, sizeof buffer, "%.17g", x);
        if (!out.empty())
            out += ',';
        out += buffer;
    }
    return out;
}

std::optional<fsrs::Parameters> parseParameters(std::string_view text) {
    fsrs::Parameters w{};
    std::size_t i = 0;
    while (!text.empty() || i == 0) {
        const std::size_t comma = text.find(',');
        const std::string part(text.substr(0, comma));
        if (i >= w.size())
            return std::nullopt;
        char* end = nullptr;
        w[i++] = std::strtod(part.c_str(), &end);
        if (end == part.c_str())
            return std::nullopt;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (comma == std::string_view::npos)
            break;
    }
    if (i != w.size() || !fsrs::valid(w))
        return std::nullopt;
    return w;
}

ReviewSettings settingsFrom(SettingsStore& stored) {
    ReviewSettings s;
    if (const auto r = stored.storedReal(Setting::ReviewRetention);
        r && *r >= ReviewSettings::kMinRetention && *r <= ReviewSettings::kMaxRetention)
        s.retention = *r;
    if (const auto m = stored.storedInteger(Setting::ReviewMaxInterval);
        m && *m >= 1 && *m <= 36500)
        s.maximumInterval = *m;
    if (const auto w = parseParameters(stored.text(Setting::ReviewParameters)))
        s.parameters = *w;
    return s;
}

/// The state a question's answer history gives before any log: its first answer's state on
/// the day of its last answer, wrong while the question is still wrong (E4 < 0).
ReviewState seedFromHistory(const ReviewScheduler& scheduler, const std::string& lastAnswer, int e4,
                            const std::string& today) {
    std::string day = lastAnswer.size() >= 10 ? lastAnswer.substr(0, 10) : "";
    if (addDays(day, 0) != day || day > today)
        day = today;
    return scheduler.next({}, e4 < 0 ? kGradeWrong : kGradeRight, day);
}

struct Seeded {
    std::string id;
    std::optional<ReviewState> seed;
};

/// Visits every schedule row with its seed, in question order.
void forEachSeed(Database& db, const std::function<void(const Seeded&)>& visit) {
    auto st = db.prepare("select qid, seedstab, seeddiff, seedday from tab_review order by qid");
    Seeded row;
    while (st.step()) {
        row.id = st.text(0);
        row.seed.reset();
        if (!st.isNull(3))
            row.seed = ReviewState{st.real(1), st.real(2), st.text(3), std::string()};
        visit(row);
    }
}

bool hasMemoryStates(Database& db) {
    return db.hasTable(ReviewStore::kTableName) &&
           db.scalarInt("select count(*) from pragma_table_info('tab_review') where name = 'stab'")
                   .value_or(0) > 0;
}

/// Writes every replayed state and the due day that follows from it.
void rewriteStates(Database& db, const ReviewSettings& settings) {
    const ReviewScheduler scheduler(settings);
    auto update = db.prepare("update tab_review set stab = ?2, diff = ?3, lastday = ?4, due = ?5 "
                             "where qid = ?1");
    for (const auto& [id, s] : ReviewStore::replay(db, settings)) {
        update.bind(1, id).bind(2, s.stability).bind(3, s.difficulty).bind(4, s.lastDay);
        update.bind(5, addDays(s.lastDay, scheduler.model().interval(s.stability)));
        update.run();
    }
}

} // namespace

void ReviewStore::createSm2Schedule(Database& db, const std::string& today,
                                    const Sm2Parameters& p) {
    db.exec(kSm2Table);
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

void ReviewStore::convertToMemoryStates(Database& db) {
    struct Old {
        std::string id, due, last;
        double ease;
        int interval;
        std::int64_t answers;
    };
    std::vector<Old> rows;
    {
        auto st = db.prepare("select r.qid, r.due, r.lastday, r.ease, r.ivl, coalesce(a.E3, 0) "
                             "from tab_review r left join tab_answ a on a.A1 = r.qid");
        while (st.step())
            rows.push_back({st.text(0), st.text(1), st.text(2), st.real(3),
                            static_cast<int>(st.integer(4)), st.integer(5)});
    }
    db.exec("drop table tab_review");
    db.exec(kTable);
    const fsrs::Parameters& w = fsrs::kDefaultParameters;
    auto insert = db.prepare(
        "insert into tab_review (qid, due, stab, diff, lastday, seedstab, seeddiff, seedday, "
        "seedanswers) values (?1, ?2, ?3, ?4, ?5, ?3, ?4, ?5, ?6)");
    for (const Old& row : rows) {
        const fsrs::Memory m = fsrs::fromSm2(w, row.ease, row.interval);
        insert.bind(1, row.id).bind(2, row.due).bind(3, m.stability).bind(4, m.difficulty);
        insert.bind(5, row.last).bind(6, row.answers);
        insert.run();
    }
}

ReviewSettings ReviewStore::settings(Database& db) {
    SettingsStore stored(db);
    return settingsFrom(stored);
}

void ReviewStore::saveRetention(Database& db, double retention, int maximumInterval) {
    SettingsStore stored(db);
    stored.setReal(Setting::ReviewRetention, retention);
    stored.setInteger(Setting::ReviewMaxInterval, maximumInterval);
    rewriteStates(db, settings(db));
}

void ReviewStore::saveFit(Database& db, const fsrs::Parameters& parameters) {
    SettingsStore stored(db);
    stored.setText(Setting::ReviewParametersBefore, formatParameters(settings(db).parameters));
    stored.setText(Setting::ReviewParameters, formatParameters(fsrs::clamped(parameters)));
    stored.setInteger(Setting::ReviewFitReviews, static_cast<int>(ReviewLogStore::count(db)));
    rewriteStates(db, settings(db));
}

std::optional<fsrs::Parameters> ReviewStore::previousParameters(Database& db) {
    const auto text = SettingsStore(db).storedText(Setting::ReviewParametersBefore);
    return text ? parseParameters(*text) : std::nullopt;
}

bool ReviewStore::undoFit(Database& db) {
    const auto before = previousParameters(db);
    if (!before)
        return false;
    SettingsStore stored(db);
    stored.setText(Setting::ReviewParametersBefore, formatParameters(settings(db).parameters));
    stored.setText(Setting::ReviewParameters, formatParameters(*before));
    rewriteStates(db, settings(db));
    return true;
}

std::int64_t ReviewStore::reviewsAtFit(Database& db) {
    return SettingsStore(db).integer(Setting::ReviewFitReviews);
}

std::map<std::string, ReviewState> ReviewStore::replay(Database& db,
                                                       const ReviewSettings& settings) {
    std::map<std::string, ReviewState> states;
    if (!hasMemoryStates(db))
        return states;
    forEachSeed(db, [&](const Seeded& row) { states[row.id] = row.seed.value_or(ReviewState{}); });
    const ReviewScheduler scheduler(settings);
    ReviewLogStore::forEach(db, true, [&](const ReviewLogEntry& e) {
        auto it = states.find(e.id);
        if (it == states.end())
            it = states.emplace(e.id, ReviewState{}).first;
        it->second = scheduler.next(it->second, e.grade, e.day);
    });
    return states;
}

std::vector<fsrs::ReviewSequence> ReviewStore::logSequences(Database& db) {
    std::vector<fsrs::ReviewSequence> out;
    std::string id, last;
    ReviewLogStore::forEach(db, true, [&](const ReviewLogEntry& e) {
        if (out.empty() || e.id != id) {
            out.emplace_back();
            id = e.id;
            last = e.day;
            out.back().push_back({0, e.grade});
            return;
        }
        out.back().push_back({ReviewScheduler::elapsedDays(last, e.day), e.grade});
        if (e.day > last)
            last = e.day;
    });
    return out;
}

std::optional<ReviewState> ReviewStore::state(std::string_view id) {
    Statement& st =
        m_module.cached("select stab, diff, lastday, due from tab_review where qid = ?");
    st.bind(1, id);
    if (!st.step()) {
        st.reset();
        return std::nullopt;
    }
    ReviewState state{st.real(0), st.real(1), st.text(2), st.text(3)};
    st.reset();
    return state;
}

void ReviewStore::record(const std::string& id, int grade, ReviewSource source,
                         std::int64_t durationMs) {
    Statement& read = m_module.cached(
        "select r.stab, r.diff, r.lastday, a.E1, a.E3, a.E4 from (select 1) left join tab_answ a "
        "on a.A1 = ?1 left join tab_review r on r.qid = ?1");
    read.bind(1, id);
    read.step();
    const ReviewScheduler scheduler(settingsFrom(m_module.settings()));
    const std::string today = store::today();
    const bool hasRow = !read.isNull(0);
    ReviewState before;
    std::optional<ReviewState> seed;
    std::int64_t answers = 0;
    if (hasRow) {
        before = {read.real(0), read.real(1), read.text(2), std::string()};
    } else if (read.integer(4) > 0 || read.integer(5) < 0) {
        answers = read.integer(4);
        seed = seedFromHistory(scheduler, read.isNull(3) ? "" : read.text(3),
                               static_cast<int>(read.integer(5)), today);
        before = *seed;
    }
    read.reset();

    const ReviewState after = scheduler.next(before, grade, today);
    if (hasRow) {
        m_module
            .cached("update tab_review set due = ?2, stab = ?3, diff = ?4, lastday = ?5 "
                    "where qid = ?1")
            .bind(1, id)
            .bind(2, after.due)
            .bind(3, after.stability)
            .bind(4, after.difficulty)
            .bind(5, after.lastDay)
            .run();
    } else {
        Statement& insert = m_module.cached(
            "insert into tab_review (qid, due, stab, diff, lastday, seedstab, seeddiff, "
            "seedday, seedanswers) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        insert.bind(1, id).bind(2, after.due).bind(3, after.stability);
        insert.bind(4, after.difficulty).bind(5, after.lastDay);
        if (seed)
            insert.bind(6, seed->stability).bind(7, seed->difficulty).bind(8, seed->lastDay);
        else
            insert.bindNull(6).bindNull(7).bindNull(8);
        insert.bind(9, answers).run();
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        Clock::current().now().time_since_epoch())
                        .count();
    ReviewLogStore(m_module).append({id, static_cast<std::int64_t>(ms), today, grade,
                                     std::max<std::int64_t>(0, durationMs), source});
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

std::map<std::string, ReviewState> ReviewStore::states(Database& db) {
    std::map<std::string, ReviewState> out;
    if (!hasMemoryStates(db))
        return out;
    auto st = db.prepare("select qid, stab, diff, lastday, due from tab_review where qid not in "
                         "(select A1 from tab_answ where F1 = 1)");
    while (st.step())
        out[st.text(0)] = {st.real(1), st.real(2), st.text(3), st.text(4)};
    return out;
}

std::vector<ReviewStore::Finding> ReviewStore::check(Database& db) {
    std::vector<Finding> found;
    if (!hasMemoryStates(db))
        return found; // a bank of an earlier version, raised when the program opens it
    const ReviewSettings settings = ReviewStore::settings(db);
    const auto replayed = replay(db, settings);
    std::map<std::string, std::int64_t> logged;
    ReviewLogStore::forEach(db, true, [&](const ReviewLogEntry& e) {
        ++logged[e.id];
        if (e.grade < 1 || e.grade > 4)
            found.push_back({e.id, "review log grade " + std::to_string(e.grade) + " is no grade"});
        if (addDays(e.day, 0) != e.day)
            found.push_back({e.id, "review log day \"" + e.day + "\" is no ISO day"});
    });
    auto st = db.prepare("select r.qid, r.due, r.stab, r.diff, r.lastday, a.A1 is not null, "
                         "coalesce(a.E3, 0) - r.seedanswers from tab_review r left join tab_answ "
                         "a on a.A1 = r.qid order by r.qid");
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); };
    while (st.step()) {
        const std::string id = st.text(0), due = st.text(1), last = st.text(4);
        const auto say = [&](std::string message) { found.push_back({id, std::move(message)}); };
        if (st.integer(5) == 0)
            say("names no question");
        if (addDays(due, 0) != due)
            say("due day \"" + due + "\" is no ISO day");
        if (addDays(last, 0) != last)
            say("last review day \"" + last + "\" is no ISO day");
        else if (due < last)
            say("due day " + due + " precedes the last review " + last);
        const double s = st.real(2), d = st.real(3);
        if (!(s >= fsrs::kMinStability && s <= fsrs::kMaxStability))
            say("stability " + std::to_string(s) + " is out of range");
        if (!(d >= 1 && d <= 10))
            say("difficulty " + std::to_string(d) + " is out of range");
        const auto it = replayed.find(id);
        if (it != replayed.end() && (!near(s, it->second.stability) ||
                                     !near(d, it->second.difficulty) || last != it->second.lastDay))
            say("state differs from a replay of the review log (stability " +
                std::to_string(it->second.stability) + ", difficulty " +
                std::to_string(it->second.difficulty) + ", last review " + it->second.lastDay +
                ")");
        const auto inLog = logged.count(id) ? logged.at(id) : 0;
        if (st.integer(5) != 0 && st.integer(6) != inLog)
            say("the review log holds " + std::to_string(inLog) +
                " answers but the answer "
                "counter says " +
                std::to_string(st.integer(6)));
        logged.erase(id);
    }
    for (const auto& [id, n] : logged)
        found.push_back({id, "review log answers of a question with no schedule row"});
    return found;
}

} // namespace tessaro::store
