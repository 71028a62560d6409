#pragma once

// The updates a recorded answer makes, written straight against SQLite's C interface with
// statements prepared once: the floor the answer recorder is measured against in the same run.
#include "question/QuestionRow.h"

#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace tessaro::bench {

/// The same statements the recorder runs for a changed answer, in one transaction: today's log
/// row, the chapter row and its leading parts, the knowledge points with their sections and top
/// entries, the question's memory state (read, then written), its review log row, and the
/// question row's history.
class BareAnswerWrites {
public:
    explicit BareAnswerWrites(sqlite3* db) : m_db(db) {}
    ~BareAnswerWrites() {
        for (auto& [sql, st] : m_statements)
            sqlite3_finalize(st);
    }
    BareAnswerWrites(const BareAnswerWrites&) = delete;
    BareAnswerWrites& operator=(const BareAnswerWrites&) = delete;

    /// Records `answer` on the row (kept in memory as the recorder keeps it).
    void write(question::QuestionRow& row, const std::string& answer, const std::string& day) {
        const bool wrong = answer != row.A2;
        const bool first = row.neverAnswered();
        sqlite3_exec(m_db, "begin", nullptr, nullptr, nullptr);
        run("update tab_rz set A2=A2+1, A3=A3+?1, B1=B1+?2, B2=max(0, B2+?3) where A1=?4",
            {wrong ? "1" : "0", row.E1 == day ? "0" : "1", wrong ? "1" : "-1", day});
        std::vector<std::string> codes;
        for (std::size_t length = row.A10.size(); length >= 1; --length)
            codes.push_back(row.A10.substr(0, length));
        counters("update tab_kmmc set C4=C4+?1, D1=D1+1, D2=D2+?2 where C1 in ", first, wrong,
                 codes);
        std::vector<std::string> points, sections, tops;
        for (const auto& point : row.K) {
            if (point.empty())
                break;
            points.push_back(point);
            sections.push_back(point.substr(0, 6));
            tops.push_back(point.substr(0, 2));
        }
        if (!points.empty()) {
            counters("update tab_rule set q2=q2+1, q1=q1+?1, q4=q4+?2 where ftid in ", first, wrong,
                     points);
            counters("update tab_fgmc set q2=q2+1, q1=q1+?1, q4=q4+?2 where id in ", first, wrong,
                     sections);
            counters("update tab_fgmc set q2=q2+1, q1=q1+?1, q4=q4+?2 where id in ", first, wrong,
                     tops);
        }
        double stability = 0;
        sqlite3_stmt* review =
            statement("select stab, diff, lastday from tab_review where qid = ?");
        sqlite3_bind_text(review, 1, row.A1.data(), static_cast<int>(row.A1.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(review) == SQLITE_ROW)
            stability = sqlite3_column_double(review, 0);
        sqlite3_reset(review);
        run("insert or replace into tab_review (qid, due, stab, diff, lastday) "
            "values (?1, ?2, ?3, ?4, ?5)",
            {row.A1, day, std::to_string(wrong ? stability / 2 + 0.1 : stability * 2 + 1), "5",
             day});
        run("insert into tab_revlog (qid, ms, day, grade, dur, src) values (?1, 0, ?2, ?3, 0, 1)",
            {row.A1, day, wrong ? "1" : "3"});
        row.E4 = first ? (wrong ? -3 : 0) : row.E4 + (wrong ? -1 : (row.E4 < 0 ? 1 : 0));
        row.E3 += 1;
        row.E2_1 = answer;
        row.E2 = answer;
        row.E1 = day;
        run("update tab_answ set E2_1 = ?1, E2 = ?2, E1 = ?3, E3 = ?4, E4 = ?5 where A1 = ?6",
            {answer, answer, day, std::to_string(row.E3), std::to_string(row.E4), row.A1});
        sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr);
    }

private:
    sqlite3_stmt* statement(const std::string& sql) {
        sqlite3_stmt*& st = m_statements[sql];
        if (!st)
            sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr);
        return st;
    }

    void run(const std::string& sql, const std::vector<std::string>& values) {
        sqlite3_stmt* st = statement(sql);
        int index = 1;
        for (const auto& value : values)
            sqlite3_bind_text(st, index++, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }

    void counters(std::string sql, bool first, bool wrong, const std::vector<std::string>& keys) {
        sql += "(?";
        for (std::size_t i = 1; i < keys.size(); ++i)
            sql += ",?";
        sql += ")";
        std::vector<std::string> values{first ? "1" : "0", wrong ? "1" : "0"};
        values.insert(values.end(), keys.begin(), keys.end());
        run(sql, values);
    }

    sqlite3* m_db;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

/// While alive, the connection's WAL is checkpointed only when checkpoint() is called, so that a
/// benchmark can time that shared work apart from the writes that make it due.
class ManualCheckpoints {
public:
    explicit ManualCheckpoints(sqlite3* db) : m_db(db) { sqlite3_wal_autocheckpoint(m_db, 0); }
    ~ManualCheckpoints() { sqlite3_wal_autocheckpoint(m_db, 1000); }
    ManualCheckpoints(const ManualCheckpoints&) = delete;
    ManualCheckpoints& operator=(const ManualCheckpoints&) = delete;

    /// What the automatic checkpoint does once the WAL holds 1,000 pages.
    void checkpoint() {
        int walPages = 0, copied = 0;
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walPages, &copied);
    }

private:
    sqlite3* m_db;
};

} // namespace tessaro::bench
