#include "Schema.h"

#include "BookmarkStore.h"
#include "Database.h"
#include "JetSql.h"
#include "Migrations.h"
#include "ReviewLogStore.h"
#include "ReviewStore.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaro::store::schema {

namespace {

// Text compares without regard to letter case throughout, as the bank's queries expect.
// Days are ISO dates "YYYY-MM-DD"; durations are "h:mm:ss" text; rich text is kept as bytes.
constexpr std::string_view kKmmc = R"(
create table tab_kmmc (
  C1 text collate nocase not null, C1_1 text collate nocase, C2 text collate nocase,
  C3 integer not null default 0, C4 integer not null default 0,
  D1 integer not null default 0, D2 integer not null default 0,
  C6 text collate nocase default '0', C7 text collate nocase, jx blob, bh integer);
create unique index ix_kmmc_c1 on tab_kmmc(C1);
create index ix_kmmc_bh on tab_kmmc(bh);
)";

constexpr std::string_view kExer = R"(
create table tab_exer (A1 text collate nocase primary key, A15 blob, jx blob);
)";

constexpr std::string_view kAnsw = R"(
create table tab_answ (
  A1 text collate nocase primary key, A2 text collate nocase, A2_1 integer,
  K3 text collate nocase, K4 text collate nocase, K5 text collate nocase, K6 text collate nocase,
  K7 text collate nocase, K8 text collate nocase, K9 text collate nocase, K10 text collate nocase,
  K11 text collate nocase, K12 text collate nocase,
  A10 text collate nocase, A13 integer, A14 text, E1 text, E2 text collate nocase,
  E2_1 text collate nocase, E3 integer default 0, E4 integer default 0,
  F1 integer not null default 0, xx integer, csbs text collate nocase,
  ecount integer not null default 0);
create index ix_answ_a10 on tab_answ(A10, xx);
create index ix_answ_k3 on tab_answ(K3);
)";

// Indexes added after banks were first shipped; created when a bank without them is opened.
constexpr std::string_view kLaterIndexes = R"(
create index if not exists ix_answ_e2_1 on tab_answ(E2_1) where E2_1 > '';
create index if not exists ix_answ_voided on tab_answ(A1) where F1 = 1;
create index if not exists ix_answ_k4 on tab_answ(K4);
create index if not exists ix_answ_k5 on tab_answ(K5);
create index if not exists ix_answ_k6 on tab_answ(K6);
create index if not exists ix_answ_k7 on tab_answ(K7);
create index if not exists ix_answ_k8 on tab_answ(K8);
create index if not exists ix_answ_k9 on tab_answ(K9);
create index if not exists ix_answ_k10 on tab_answ(K10);
create index if not exists ix_answ_k11 on tab_answ(K11);
create index if not exists ix_answ_k12 on tab_answ(K12);
create index if not exists ix_answ_a13_a10 on tab_answ(A13, A10);
)";

constexpr std::string_view kRule = R"(
create table tab_rule (
  ftid text collate nocase primary key, id text collate nocase, sn text collate nocase, n blob,
  q integer not null default 0, q1 integer not null default 0,
  q2 integer not null default 0, q4 integer not null default 0);
create index ix_rule_id on tab_rule(id);
)";

constexpr std::string_view kFgmc = R"(
create table tab_fgmc (
  id text collate nocase primary key, n text collate nocase, bh integer,
  q integer not null default 0, q1 integer not null default 0,
  q2 integer not null default 0, q4 integer not null default 0);
create index ix_fgmc_bh on tab_fgmc(bh);
)";

constexpr std::string_view kSj = R"(
create table tab_sj (sjbs text collate nocase, cpbs text collate nocase);
)";

constexpr std::string_view kBankOnly = R"(
create table tab_title (A1 text collate nocase primary key, A15 blob);
create table tab_cj (
  A1 text collate nocase primary key, A3 text collate nocase, A3_1 integer, D1 text,
  A6 real, D2 text);
create table tab_rz (
  A1 text primary key, A2 integer not null default 0, A3 integer not null default 0,
  B1 integer not null default 0, B2 integer not null default 0, D1 text, A4 text);
create table tab_plan (
  PlanMark integer, PlanAmount integer, PlanTime integer, ExamDate text,
  LeastMark integer, ExamTime integer);
create table tab_setting (name text collate nocase primary key, value text);
)";

constexpr std::string_view kTypeTable =
    " (A1 integer, B1 text collate nocase, B2 integer, B3 integer, time real)";

void createSharedTables(Database& db) {
    db.exec(kKmmc);
    db.exec(kExer);
    db.exec(kAnsw);
    addLaterIndexes(db);
    db.exec(kRule);
    db.exec(kFgmc);
    db.exec(kSj);
}

void stamp(Database& db, int version) {
    db.exec("pragma application_id = " + std::to_string(kApplicationId));
    db.exec("pragma user_version = " + std::to_string(version));
}

} // namespace

void createBank(Database& db, int version) {
    Transaction tx(db);
    createSharedTables(db);
    db.exec(kBankOnly);
    for (int kind = 1; kind <= 5; ++kind)
        db.exec("create table " + typeTableName(kind) + std::string(kTypeTable));
    stamp(db, 1);
    migrations::raise(db, version);
    tx.commit();
}

void createUpdateFile(Database& db) {
    Transaction tx(db);
    createSharedTables(db);
    stamp(db, kUpdateVersion);
    tx.commit();
}

namespace {

using Columns = std::map<std::string, std::set<std::string>>;

std::set<std::string> columnsOf(Database& db, const std::string& table) {
    std::set<std::string> names;
    Statement st = db.prepare("select lower(name) from pragma_table_info(?)");
    st.bind(1, table);
    while (st.step())
        names.insert(st.text(0));
    return names;
}

Columns layoutOf(int version) {
    Database reference(":memory:", Database::Mode::ReadWriteCreate);
    createBank(reference, version);
    Columns out;
    for (const auto& table : reference.userTables())
        out[table] = columnsOf(reference, table);
    return out;
}

/// Every table of a bank of a version with its columns, read once (when a bank of that version
/// is first met) from a bank made in memory.
const Columns& bankColumns(int version = kVersion) {
    static std::map<int, Columns> layouts; // never erased: references to it stay valid
    static std::mutex guard;               // the whole check reads it from its own thread
    if (version < 1 || version > kVersion)
        throw std::out_of_range("no bank layout of version " + std::to_string(version));
    const std::lock_guard lock(guard);
    auto found = layouts.find(version);
    if (found == layouts.end())
        found = layouts.emplace(version, layoutOf(version)).first;
    return found->second;
}

/// The tables whose check grows with the bank: its questions and the knowledge points beside
/// them.
bool growsWithTheBank(const std::string& table) {
    return table == "tab_answ" || table == "tab_exer" || table == "tab_title" ||
           table == "tab_rule" || table == ReviewStore::kTableName ||
           table == ReviewLogStore::kTableName || table == BookmarkStore::kTableName;
}

std::optional<std::string> damage(Database& db, Integrity integrity, int version) {
    std::vector<std::string> checks;
    if (integrity == Integrity::Full)
        checks.push_back("pragma quick_check(1)");
    else
        for (const auto& [table, columns] : bankColumns(version))
            if (!growsWithTheBank(table))
                checks.push_back("pragma quick_check(" + table + ")");
    for (const auto& check : checks)
        if (const auto verdict = db.scalarText(check); verdict.value_or("") != "ok")
            return verdict.value_or("no verdict");
    return std::nullopt;
}

BankInspection inspect(Database& db, Integrity integrity) {
    if (db.scalarInt("pragma application_id").value_or(0) != kApplicationId)
        return {BankProblem::NotABank, "not a Tessaro question bank"};
    const auto version = db.scalarInt("pragma user_version").value_or(0);
    if (version > kVersion)
        return {BankProblem::NewerVersion,
                "question bank of a newer version " + std::to_string(version)};
    if (version < 1)
        return {BankProblem::NotABank,
                "question bank of unknown version " + std::to_string(version)};
    // A bank of an earlier version is held to that version's tables; opening it raises it.
    for (const auto& [table, expected] : bankColumns(static_cast<int>(version))) {
        if (!db.hasTable(table))
            return {BankProblem::Incomplete, "table " + table + " is missing"};
        const auto present = columnsOf(db, table);
        for (const auto& column : expected)
            if (!present.count(column))
                return {BankProblem::Incomplete,
                        "column " + column + " of table " + table + " is missing"};
    }
    if (integrity != Integrity::None)
        if (const auto found = damage(db, integrity, static_cast<int>(version)))
            return {BankProblem::Damaged, "damaged: " + *found};
    return {};
}

} // namespace

BankInspection inspectBank(Database& db, Integrity integrity) {
    try {
        return inspect(db, integrity);
    } catch (const DbError& error) {
        const std::string what = error.what();
        const bool damaged = what.find("malformed") != std::string::npos ||
                             what.find("not a database") != std::string::npos;
        return {damaged ? BankProblem::Damaged : BankProblem::Unreadable, what};
    }
}

std::string checkBank(Database& db) {
    return inspectBank(db).detail;
}

void addLaterIndexes(Database& db) {
    db.exec(kLaterIndexes);
    db.exec(std::string("create index if not exists ix_kmmc_stale_rate on tab_kmmc(C1) where "
                        "C6 is not ") +
            kChapterRate);
}

bool isPaperTableName(std::string_view name) {
    constexpr std::string_view prefix = "tab_exam";
    if (name.size() <= prefix.size() || name.size() > 20)
        return false;
    const bool prefixMatches =
        std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    return prefixMatches && std::all_of(name.begin() + prefix.size(), name.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

void createPaperTable(Database& db, std::string_view name) {
    if (!isPaperTableName(name))
        throw std::invalid_argument("not a paper table name: " + std::string(name));
    db.exec(jet::translate("CREATE TABLE " + std::string(name) + std::string(kPaperTableColumns)));
}

std::string typeTableName(int paperKind) {
    if (paperKind < 1 || paperKind > 5)
        throw std::invalid_argument("paper kind out of range: " + std::to_string(paperKind));
    return "tab_tx" + std::to_string(paperKind);
}

} // namespace tessaro::store::schema
