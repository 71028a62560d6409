#pragma once

#include <string>
#include <string_view>

namespace tessaro::store {

class Database;

namespace schema {

/// Marks a file as a Tessaro bank (PRAGMA application_id, "TSRO").
inline constexpr int kApplicationId = 0x5453524F;
/// Layout version of a bank (PRAGMA user_version). Version 2 adds the review schedule, version
/// 3 the review log and memory states, version 4 the kind of each paper record, version 5 the
/// learner's bookmarks; the steps from one version to the next are in Migrations.h.
inline constexpr int kVersion = 5;
/// Layout version of an update file, whose tables have not changed since version 1.
inline constexpr int kUpdateVersion = 1;

/// The paper-table statement, kept in the form the papers have always been created with.
inline constexpr std::string_view kPaperTableColumns =
    " (A1 TEXT(20) NOT NULL PRIMARY KEY,A2 TEXT(100),A2_1 SMALLINT,"
    "K3 TEXT(12),K4 TEXT(12),K5 TEXT(12),K6 TEXT(12),K7 TEXT(12),K8 TEXT(12),K9 TEXT(12),K10 "
    "TEXT(12),K11 TEXT(12),K12 TEXT(12)"
    ",A10 TEXT(6),A13 SMALLINT,A14 MEMO,E1 DATETIME,E2 TEXT(100),"
    "E2_1 TEXT(100),E3 SMALLINT,E4 SMALLINT,jx IMAGE,csbs TEXT(2),"
    "F1 SMALLINT)";

/// Creates every bank table and index in an empty database and stamps it as a bank: the
/// tables of version 1, raised by the migration steps to `version` (an earlier version only
/// for tests and tools that need a bank as an earlier program made it).
void createBank(Database& db, int version = kVersion);

/// Creates the tables an update file carries (tab_kmmc, tab_exer, tab_answ, tab_rule, tab_fgmc,
/// tab_sj), with the bank's columns in the bank's order.
void createUpdateFile(Database& db);

/// Why a database is no bank this program can open.
enum class BankProblem { None, NotABank, NewerVersion, Incomplete, Damaged, Unreadable };

struct BankInspection {
    BankProblem problem = BankProblem::None;
    std::string detail; ///< what is wrong, in words; empty for a sound bank
};

/// How much of the file is read back when a bank is opened.
enum class Integrity {
    None,
    Light, ///< the small tables only (not the question tables nor tab_rule): a few milliseconds
    Full,  ///< every page
};

/// Checks the stamp, the version and every table and column the program uses, then SQLite's
/// quick check as far as asked.
BankInspection inspectBank(Database& db, Integrity integrity = Integrity::None);

/// Empty when the database is a bank this program can open; otherwise why not.
std::string checkBank(Database& db);

/// Creates the indexes a bank made by an earlier version lacks (the rows holding an answer of
/// the current run, say); does nothing on a bank that has them.
void addLaterIndexes(Database& db);

/// A chapter row's rate of right answers as tab_kmmc.C6 holds it: (D1 - D2) / D1 * 100 as
/// "%2.2f", or "0" while D1 is 0. The partial index ix_kmmc_stale_rate holds the rows whose C6
/// differs from it, so that refreshing the rates visits only the rows answered since.
inline constexpr const char* kChapterRate =
    "(case when D1 <= 0 then '0' else printf('%2.2f', (D1 - D2) * 100.0 / D1) end)";

/// True for "tab_exam" followed by decimal digits, the only names paper tables get.
bool isPaperTableName(std::string_view name);

/// Creates a paper table; the name must pass isPaperTableName.
void createPaperTable(Database& db, std::string_view name);

/// The question-type table of a paper kind 1..5, "tab_tx" + kind.
std::string typeTableName(int paperKind);

} // namespace schema
} // namespace tessaro::store
