// A bank of version 1, as the earlier program left it, opened by this one.
#include "BankFixture.h"
#include "store/Backups.h"
#include "store/Migrations.h"
#include "store/ReviewStore.h"
#include "store/Schema.h"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace tessaro::testing {
namespace {

using store::Database;

/// Everything a version-1 bank holds, as one comparable text.
std::string contents(Database& db) {
    std::string all;
    for (const char* sql :
         {"select group_concat(A1||'/'||A2||'/'||A10||'/'||coalesce(E1,'-')||'/'||"
          "coalesce(E2,'-')||'/'||E3||'/'||E4||'/'||F1, ';') from tab_answ",
          "select group_concat(A1||hex(A15), ';') from tab_exer",
          "select group_concat(C1||C3||C4||D1||D2, ';') from tab_kmmc",
          "select group_concat(A1||A2||A3||B1||B2, ';') from tab_rz"})
        all += db.scalarText(sql).value_or("<empty>") + "\n";
    return all;
}

class MigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir = fs::temp_directory_path() / ("tessaro-migration-" + std::to_string(random()));
        fs::create_directories(dir);
        bank = dir / "bank.sqlite";
        Database db(bank.string(), Database::Mode::ReadWriteCreate);
        store::schema::createBank(db, 1);
        // The history a version-1 program leaves: answered right, wrong, often, never, voided.
        db.exec(R"(
            insert into tab_kmmc (C1, C1_1, bh) values ('1', 'S', 1), ('100101', 'C', 2);
            insert into tab_answ (A1, A2, A10, A13, F1, E1, E2, E3, E4) values
              ('Q1', 'A', '100101', 61, 0, '2026-05-10', 'A', 1, 0),
              ('Q2', 'A', '100101', 61, 0, '2026-05-18', 'A', 3, 0),
              ('Q3', 'A', '100101', 61, 0, '2026-05-01', 'B', 1, -3),
              ('Q4', 'A', '100101', 61, 0, '2026-05-20', 'B', 2, -1),
              ('Q5', 'A', '100101', 61, 0, null, null, 0, 0),
              ('Q6', 'A', '100101', 61, 1, '2026-05-19', 'zero', 1, -3);
            insert into tab_exer (A1, A15) values ('Q1', x'7b7d'), ('Q2', x'7b7d');
            insert into tab_rz (A1, A2, A3, B1, B2) values ('2026-05-20', 8, 5, 5, 3);
        )");
        before = contents(db);
    }

    void TearDown() override { fs::remove_all(dir); }

    fs::path dir, bank;
    std::string before;
    store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 20);
    store::ScopedClock clockScope{clock};
};

TEST_F(MigrationTest, OpeningRaisesTheBankAfterASnapshotAndKeepsItsData) {
    store::DataModule module(bank);
    ASSERT_TRUE(module.Connected()) << module.connectError();
    Database& db = module.db();
    EXPECT_EQ(db.scalarInt("pragma user_version"), store::schema::kVersion);
    EXPECT_EQ(contents(db), before);

    const auto snapshots = store::backups::list(module.backupFolder());
    ASSERT_EQ(snapshots.size(), 1u);
    Database copy(snapshots.front().string(), Database::Mode::ReadOnly);
    EXPECT_EQ(copy.scalarInt("pragma user_version"), 1);
    EXPECT_EQ(contents(copy), before);
    EXPECT_FALSE(copy.hasTable(store::ReviewStore::kTableName));

    // Still wrong: due the day after the last answer, today at the latest. Right: as after one
    // right answer, or two when answered more than once. Never answered: no schedule.
    EXPECT_EQ(db.scalarText("select group_concat(qid||' '||due||' '||ivl||' '||reps||' '||lapses"
                            "||' '||lastday, '; ') from (select * from tab_review order by qid)"),
              "Q1 2026-05-11 1 1 0 2026-05-10; Q2 2026-05-24 6 2 0 2026-05-18; "
              "Q3 2026-05-02 1 0 1 2026-05-01; Q4 2026-05-20 1 0 1 2026-05-20; "
              "Q6 2026-05-20 1 0 1 2026-05-19");
    EXPECT_EQ(store::ReviewStore(module).dueCount("2026-05-20"), 3); // Q1, Q3, Q4; Q6 is void
    EXPECT_TRUE(store::ReviewStore::check(db, {}).empty());
}

TEST_F(MigrationTest, AMigratedBankIsLaidOutLikeANewOne) {
    {
        store::DataModule module(bank);
        ASSERT_TRUE(module.Connected());
    }
    const auto layout = [](Database& db) {
        return db
            .scalarText("select group_concat(type||name||coalesce(sql,''), '\n') from "
                        "(select * from sqlite_master order by name)")
            .value_or("");
    };
    Database migrated(bank.string(), Database::Mode::ReadOnly);
    Database fresh(":memory:", Database::Mode::ReadWriteCreate);
    store::schema::createBank(fresh);
    EXPECT_EQ(layout(migrated), layout(fresh));
}

TEST_F(MigrationTest, AFailingStepLeavesTheBankAsItWas) {
    {
        Database db(bank.string(), Database::Mode::ReadWrite);
        db.exec("create table tab_review (stray text)"); // the step cannot create its table
        before = contents(db);
    }
    store::DataModule module(bank);
    EXPECT_FALSE(module.Connected());
    EXPECT_EQ(module.connectProblem(), store::ConnectProblem::UpgradeFailed);
    EXPECT_NE(
        module.connectError().find("upgrade from version 1 failed: adding the review schedule"),
        std::string::npos)
        << module.connectError();
    Database db(bank.string(), Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalarInt("pragma user_version"), 1);
    EXPECT_EQ(contents(db), before);
    EXPECT_EQ(db.scalarText("select group_concat(name) from pragma_table_info('tab_review')"),
              "stray");
}

TEST_F(MigrationTest, NoSnapshotNoUpgrade) {
    std::ofstream(dir / "plain-file") << "x"; // no folder can be made below a file
    Database db(bank.string(), Database::Mode::ReadWrite);
    const auto outcome = store::migrations::upgradeBank(db, dir / "plain-file" / "backups");
    EXPECT_NE(outcome.error.find("no snapshot"), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.to, 1);
    EXPECT_EQ(db.scalarInt("pragma user_version"), 1);
    EXPECT_EQ(contents(db), before);
}

/// What the inspection says of a bank by its version stamp.
struct VersionCase {
    const char* name;
    int versionAbove; ///< stamped this many versions above (negative: below) the current one
    bool dropReview;
    store::schema::BankProblem problem;
};

class BankVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(BankVersionTest, InspectionJudgesTheLayoutOfTheStampedVersion) {
    const VersionCase& c = GetParam();
    Database db(":memory:", Database::Mode::ReadWriteCreate);
    store::schema::createBank(db);
    if (c.dropReview)
        db.exec("drop table tab_review");
    db.exec("pragma user_version = " + std::to_string(store::schema::kVersion + c.versionAbove));
    EXPECT_EQ(store::schema::inspectBank(db).problem, c.problem)
        << store::schema::inspectBank(db).detail;
}

INSTANTIATE_TEST_SUITE_P(
    Versions, BankVersionTest,
    ::testing::Values(
        // What this build does to a bank of the next version is what the earlier build does to
        // a bank of this one: it refuses it.
        VersionCase{"OneVersionNewer", 1, false, store::schema::BankProblem::NewerVersion},
        VersionCase{"Current", 0, false, store::schema::BankProblem::None},
        VersionCase{"CurrentWithoutReview", 0, true, store::schema::BankProblem::Incomplete},
        VersionCase{"EarlierWithoutReview", -1, true, store::schema::BankProblem::None}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::testing
