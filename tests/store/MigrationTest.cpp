// A bank of version 1, as the earlier program left it, opened by this one.
#include "BankFixture.h"
#include "SnapshotFiles.h"
#include "store/Backups.h"
#include "store/BookmarkStore.h"
#include "store/Migrations.h"
#include "store/ReviewLogStore.h"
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
    Database copy(testing::bankOfSnapshot(snapshots.front(), dir / "snapshot.sqlite").string(),
                  Database::Mode::ReadOnly);
    EXPECT_EQ(copy.scalarInt("pragma user_version"), 1);
    EXPECT_EQ(contents(copy), before);
    EXPECT_FALSE(copy.hasTable(store::ReviewStore::kTableName));

    // Still wrong: due the day after the last answer, today at the latest. Right: as after one
    // right answer, or two when answered more than once. Never answered: no schedule. The SM-2
    // state (ease 2.5, interval 1 or 6 days) became the memory state the log starts from.
    EXPECT_EQ(db.scalarText("select group_concat(qid||' '||due||' '||lastday||' '||seedday||' '||"
                            "seedanswers, '; ') from (select * from tab_review order by qid)"),
              "Q1 2026-05-11 2026-05-10 2026-05-10 1; Q2 2026-05-24 2026-05-18 2026-05-18 3; "
              "Q3 2026-05-02 2026-05-01 2026-05-01 1; Q4 2026-05-20 2026-05-20 2026-05-20 2; "
              "Q6 2026-05-20 2026-05-19 2026-05-19 1");
    for (const auto& [id, interval] : {std::pair{"Q1", 1}, {"Q2", 6}, {"Q3", 1}}) {
        const store::fsrs::Memory m =
            store::fsrs::fromSm2(store::fsrs::kDefaultParameters, 2.5, interval);
        const auto state = store::ReviewStore(module).state(id);
        ASSERT_TRUE(state);
        EXPECT_NEAR(state->stability, m.stability, 1e-12) << id;
        EXPECT_NEAR(state->difficulty, m.difficulty, 1e-12) << id;
    }
    EXPECT_EQ(store::ReviewStore(module).dueCount("2026-05-20"), 3); // Q1, Q3, Q4; Q6 is void
    EXPECT_EQ(store::ReviewLogStore::count(db), 0);
    EXPECT_TRUE(store::ReviewStore::check(db).empty());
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

/// A bank of version 3 keeps its papers; their records gain a kind, empty until the records
/// recognise it.
TEST_F(MigrationTest, ABankOfVersionThreeGainsPaperKinds) {
    {
        Database db(bank.string(), Database::Mode::ReadWrite);
        store::migrations::raise(db, 3);
        db.exec("insert into tab_cj (A1, A3, A3_1, D1, A6, D2) values "
                "('tab_exam1', '卷', 1, '2026-05-01', 70, '1:00:00')");
    }
    store::DataModule module(bank);
    ASSERT_TRUE(module.Connected()) << module.connectError();
    Database& db = module.db();
    EXPECT_EQ(db.scalarInt("pragma user_version"), store::schema::kVersion);
    EXPECT_EQ(db.scalarText("select A3 || '/' || A6 || '/' || ifnull(PaperKind, 'none') "
                            "from tab_cj"),
              "卷/70.0/none");
}

/// A bank of version 4 keeps everything and gains an empty bookmark table, ready for marks; a
/// bank that already has the table (put back to version 4 by hand) keeps the marks it holds.
TEST_F(MigrationTest, ABankOfVersionFourGainsBookmarks) {
    for (const bool tableThere : {false, true}) {
        SCOPED_TRACE(tableThere ? "table there" : "no table");
        const fs::path copy = dir / (tableThere ? "with-table.sqlite" : "without.sqlite");
        {
            Database db(bank.string(), Database::Mode::ReadWrite);
            store::migrations::raise(db, 4);
            db.exec("vacuum into '" + copy.string() + "'");
        }
        {
            Database db(copy.string(), Database::Mode::ReadWrite);
            ASSERT_EQ(db.scalarInt("pragma user_version"), 4);
            ASSERT_FALSE(db.hasTable(store::BookmarkStore::kTableName));
            if (tableThere) {
                store::BookmarkStore::createTable(db);
                db.exec("insert into tab_mark (qid, day) values ('Q2', '2026-05-19')");
            }
        }
        store::DataModule module(copy);
        ASSERT_TRUE(module.Connected()) << module.connectError();
        EXPECT_EQ(module.db().scalarInt("pragma user_version"), store::schema::kVersion);
        EXPECT_EQ(contents(module.db()), before);
        store::BookmarkStore marks(module);
        EXPECT_EQ(marks.ids(),
                  tableThere ? std::vector<std::string>{"Q2"} : std::vector<std::string>{});
        marks.setMarked("Q1", true);
        EXPECT_TRUE(marks.isMarked("Q1"));
    }
}

/// A bank of version 2, as the program with the SM-2 schedule left it: raised after a snapshot,
/// its schedule converted, its data and due days intact, and answerable at once.
TEST_F(MigrationTest, ABankOfVersionTwoKeepsItsScheduleAsMemoryStates) {
    {
        Database db(bank.string(), Database::Mode::ReadWrite);
        store::migrations::raise(db, 2);
        // An SM-2 state that grew: ease 2.18 after a lapse, interval 15 days.
        db.exec("update tab_review set ease = 2.18, ivl = 15, due = '2026-06-02' where qid = 'Q2'");
    }
    const std::string dues = [&] {
        Database db(bank.string(), Database::Mode::ReadOnly);
        return db.scalarText("select group_concat(qid||due, ',') from tab_review").value_or("");
    }();
    store::DataModule module(bank);
    ASSERT_TRUE(module.Connected()) << module.connectError();
    Database& db = module.db();
    EXPECT_EQ(db.scalarInt("pragma user_version"), store::schema::kVersion);
    EXPECT_EQ(contents(db), before);
    EXPECT_EQ(db.scalarText("select group_concat(qid||due, ',') from tab_review"), dues);
    const auto snapshots = store::backups::list(module.backupFolder());
    ASSERT_EQ(snapshots.size(), 1u);
    Database copy(testing::bankOfSnapshot(snapshots.front(), dir / "snapshot.sqlite").string(),
                  Database::Mode::ReadOnly);
    EXPECT_EQ(copy.scalarInt("pragma user_version"), 2);

    const store::fsrs::Memory q2 = store::fsrs::fromSm2(store::fsrs::kDefaultParameters, 2.18, 15);
    EXPECT_NEAR(store::ReviewStore(module).state("Q2")->stability, q2.stability, 1e-12);
    EXPECT_NEAR(store::ReviewStore(module).state("Q2")->difficulty, q2.difficulty, 1e-12);
    EXPECT_GT(q2.difficulty,
              store::fsrs::fromSm2(store::fsrs::kDefaultParameters, 2.5, 15).difficulty)
        << "a lower ease is a harder question";

    // The next answer moves the converted state on and is the log's first row.
    {
        store::Transaction tx(db);
        store::ReviewStore(module).record("Q2", store::kGradeRight, store::ReviewSource::Review, 0);
        db.exec("update tab_answ set E3 = E3 + 1 where A1 = 'Q2'");
        tx.commit();
    }
    EXPECT_GT(store::ReviewStore(module).state("Q2")->stability, q2.stability);
    EXPECT_EQ(store::ReviewLogStore::count(db), 1);
    EXPECT_TRUE(store::ReviewStore::check(db).empty());
}

/// What the inspection says of a bank by its version stamp.
struct VersionCase {
    const char* name;
    int versionAbove; ///< stamped this many versions above (negative: below) the current one
    const char* drop; ///< a table to drop first, or ""
    store::schema::BankProblem problem;
};

class BankVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(BankVersionTest, InspectionJudgesTheLayoutOfTheStampedVersion) {
    const VersionCase& c = GetParam();
    Database db(":memory:", Database::Mode::ReadWriteCreate);
    store::schema::createBank(db);
    if (*c.drop)
        db.exec(std::string("drop table ") + c.drop);
    db.exec("pragma user_version = " + std::to_string(store::schema::kVersion + c.versionAbove));
    EXPECT_EQ(store::schema::inspectBank(db).problem, c.problem)
        << store::schema::inspectBank(db).detail;
}

INSTANTIATE_TEST_SUITE_P(
    Versions, BankVersionTest,
    ::testing::Values(
        // What this build does to a bank of the next version is what the earlier build does to
        // a bank of this one: it refuses it.
        VersionCase{"OneVersionNewer", 1, "", store::schema::BankProblem::NewerVersion},
        VersionCase{"Current", 0, "", store::schema::BankProblem::None},
        VersionCase{"CurrentWithoutReview", 0, "tab_review",
                    store::schema::BankProblem::Incomplete},
        VersionCase{"CurrentWithoutLog", 0, "tab_revlog", store::schema::BankProblem::Incomplete},
        VersionCase{"CurrentWithoutBookmarks", 0, "tab_mark",
                    store::schema::BankProblem::Incomplete},
        VersionCase{"PreviousWithoutBookmarks", -1, "tab_mark", store::schema::BankProblem::None},
        VersionCase{"PreviousWithoutReview", -1, "tab_review",
                    store::schema::BankProblem::Incomplete},
        VersionCase{"FirstWithoutReview", 1 - store::schema::kVersion, "tab_review",
                    store::schema::BankProblem::None}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::testing
