// Applying update files to the demo bank: the checks in their order, the merge, the counters
// afterwards, and that every refusal leaves both files byte for byte as they were.
#include "upgrade/BankUpgrader.h"

#include "SnapshotFiles.h"
#include "UpgradeFiles.h"
#include "store/Backups.h"
#include "store/BookmarkStore.h"
#include "store/DataModule.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tessaro::upgrade {
namespace {

using store::Database;
using store::MergeStep;
using namespace test;

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        m_bank = m_dir.path() / "bank" / "bank.sqlite";
        copyFile(demoBank(), m_bank);
    }

    /// The example update copied to a path below the test folder.
    fs::path update(const std::string& relative = "update.sqlite") {
        const fs::path path = m_dir.path() / relative;
        copyFile(exampleUpdate(), path);
        return path;
    }

    UpgradeOutcome apply(const std::string& typed) {
        store::DataModule module(m_bank);
        EXPECT_TRUE(module.Connected()) << module.connectError();
        BankUpgrader upgrader(module.db());
        const UpgradeOutcome outcome = upgrader.ApplyUpgrade(typed);
        m_error = upgrader.lastError();
        // Whatever the outcome, the update file is no longer attached.
        EXPECT_EQ(module.db().scalarInt("select count(*) from pragma_database_list "
                                        "where name not in ('main', 'temp')"),
                  0);
        return outcome;
    }

    std::int64_t count(const std::string& sql) {
        Database db(m_bank.string(), Database::Mode::ReadOnly);
        return db.scalarInt(sql).value_or(-1);
    }

    TempDir m_dir;
    fs::path m_bank;
    std::string m_error;
};

TEST_F(Upgrade, TheExampleUpdateAddsItsRowsAndLeavesTheBankConsistent) {
    const fs::path file = update();
    const std::int64_t questions = count("select count(*) from tab_answ");
    const std::int64_t subject5 = count("select C3 from tab_kmmc where C1 = '5'");
    const std::int64_t sharedPoint = count("select q from tab_rule where ftid = '010204001'");

    EXPECT_EQ(apply(file.string()), UpgradeOutcome::Upgraded) << m_error;

    EXPECT_EQ(count("select count(*) from tab_answ"), questions + 3);
    EXPECT_EQ(count("select count(*) from tab_exer where A1 like 'U520201%'"), 3);
    EXPECT_EQ(count("select count(*) from tab_kmmc where C1 in ('5202', '520201')"), 2);
    EXPECT_EQ(count("select count(*) from tab_rule where ftid = '020106001'"), 1);
    EXPECT_EQ(count("select count(*) from tab_fgmc where id = '020106'"), 1);
    EXPECT_EQ(count("select count(*) from tab_sj where sjbs = 'TSR-DEMO-PM-2027.2' "
                    "and cpbs = 'TSR-DEMO-PM'"),
              1);
    // The ancestors the update does not carry count the new questions too.
    EXPECT_EQ(count("select C3 from tab_kmmc where C1 = '5'"), subject5 + 3);
    EXPECT_EQ(count("select q from tab_rule where ftid = '010204001'"), sharedPoint + 1);
    EXPECT_EQ(bankProblems(m_bank), "");
    // The bank as it was before the upgrade is kept as a snapshot beside it.
    const auto snapshots = store::backups::list(store::backups::folderFor(m_bank.parent_path()));
    ASSERT_EQ(snapshots.size(), 1u);
    const fs::path plain = m_bank.parent_path() / "snapshot.sqlite";
    Database before(tessaro::testing::bankOfSnapshot(snapshots.front(), plain).string(),
                    Database::Mode::ReadOnly);
    EXPECT_EQ(before.scalarInt("select count(*) from tab_answ"), questions);
}

TEST_F(Upgrade, TheLearnersBookmarksOutliveTheUpgrade) {
    const fs::path file = update();
    std::string marked;
    {
        store::DataModule module(m_bank);
        ASSERT_TRUE(module.Connected()) << module.connectError();
        store::BookmarkStore marks(module);
        for (const char* sql : {"select min(A1) from tab_answ", "select max(A1) from tab_answ"})
            marks.setMarked(module.db().scalarText(sql).value_or(""), true);
        for (const auto& id : marks.ids())
            marked += id + " ";
    }
    ASSERT_EQ(count("select count(*) from tab_mark"), 2);
    EXPECT_EQ(apply(file.string()), UpgradeOutcome::Upgraded) << m_error;
    store::DataModule module(m_bank);
    std::string after;
    for (const auto& id : store::BookmarkStore(module).ids())
        after += id + " ";
    EXPECT_EQ(after, marked);
    EXPECT_EQ(bankProblems(m_bank), "");
}

TEST_F(Upgrade, QuestionsAddedToAnExistingChapterAreCountedUpItsWholeBranch) {
    const fs::path file = update();
    {
        Database db(file.string(), Database::Mode::ReadWrite);
        db.exec("insert into tab_answ (A1, A2, A2_1, A10, A13, F1, K3) values "
                "('U5201010001', 'A', 2, '520101', 61, 0, '020106001');"
                "insert into tab_exer (A1, A15) values ('U5201010001', X'7B5C727466317D')");
    }
    const std::int64_t chapter = count("select C3 from tab_kmmc where C1 = '520101'");
    EXPECT_EQ(apply(file.string()), UpgradeOutcome::Upgraded) << m_error;
    EXPECT_EQ(count("select C3 from tab_kmmc where C1 = '520101'"), chapter + 1);
    EXPECT_EQ(count("select q from tab_rule where ftid = '020106001'"), 4);
    EXPECT_EQ(bankProblems(m_bank), "");
}

TEST_F(Upgrade, TheSameFileTwiceIsRefusedTheSecondTimeAndChangesNothing) {
    const fs::path file = update();
    ASSERT_EQ(apply(file.string()), UpgradeOutcome::Upgraded) << m_error;
    const std::string upgraded = readBytes(m_bank);
    EXPECT_EQ(apply(file.string()), UpgradeOutcome::AlreadyApplied);
    EXPECT_TRUE(readBytes(m_bank) == upgraded);
}

TEST_F(Upgrade, ABlankPathIsNoPath) {
    EXPECT_EQ(apply(""), UpgradeOutcome::NoPath);
    EXPECT_EQ(apply(" \t "), UpgradeOutcome::NoPath);
}

TEST_F(Upgrade, TheTypedPathIsTrimmed) {
    EXPECT_EQ(apply("  " + update().string() + " \t"), UpgradeOutcome::Upgraded) << m_error;
}

// --- Refusals ------------------------------------------------------------------------------

struct Refusal {
    const char* name;
    /// Turns the copied example update into the file to refuse; "" leaves it as copied.
    std::string sql;
    UpgradeOutcome expected;
};

void PrintTo(const Refusal& refusal, std::ostream* os) {
    *os << refusal.name;
}

class RefusedUpdate : public Upgrade, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedUpdate, IsReportedAndLeavesBothFilesAsTheyWere) {
    const fs::path file = update();
    {
        Database db(file.string(), Database::Mode::ReadWrite);
        db.exec(GetParam().sql);
    }
    const std::string bankBefore = readBytes(m_bank);
    const std::string fileBefore = readBytes(file);
    EXPECT_EQ(apply(file.string()), GetParam().expected) << m_error;
    EXPECT_TRUE(readBytes(m_bank) == bankBefore);
    EXPECT_TRUE(readBytes(file) == fileBefore);
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(
    Upgrade, RefusedUpdate,
    ::testing::Values(
        Refusal{"EmptyIdentity", "delete from tab_sj", UpgradeOutcome::ForeignProduct},
        Refusal{"ForeignProduct", "update tab_sj set cpbs = 'OTHER-PRODUCT'",
                UpgradeOutcome::ForeignProduct},
        Refusal{"ProductOfAnotherCase", "update tab_sj set cpbs = 'TSR-DEMO-XX'",
                UpgradeOutcome::ForeignProduct},
        Refusal{"ReleaseOfTheBankItself", "update tab_sj set sjbs = 'TSR-DEMO-PM-2027.1'",
                UpgradeOutcome::AlreadyApplied},
        Refusal{"NoIdentityTable", "drop table tab_sj", UpgradeOutcome::CannotOpen},
        Refusal{"NotStamped", "pragma application_id = 0", UpgradeOutcome::CannotOpen},
        Refusal{"NewerLayout", "pragma user_version = 99", UpgradeOutcome::CannotOpen},
        Refusal{"QuestionCollides",
                "update tab_answ set A1 = 'Q5201010001' where A1 = 'U5202010003';"
                "update tab_exer set A1 = 'Q5201010001' where A1 = 'U5202010003'",
                UpgradeOutcome::Failed},
        Refusal{"CatalogueEntryCollides",
                "insert into tab_fgmc (id, n, bh) values ('0201', 'again', 99)",
                UpgradeOutcome::Failed},
        Refusal{"ChapterCollides", "insert into tab_kmmc (C1, C2, bh) values ('52', 'again', 99)",
                UpgradeOutcome::Failed},
        Refusal{"MissingTable", "drop table tab_rule", UpgradeOutcome::Failed},
        Refusal{"ExtraColumn", "alter table tab_fgmc add column extra text",
                UpgradeOutcome::Failed},
        Refusal{"MissingColumn", "alter table tab_exer drop column jx", UpgradeOutcome::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrade, FilesThatAreNoUpdateCannotBeOpened) {
    const fs::path folder = m_dir.path() / "files";
    writeBytes(folder / "text.sqlite", "这不是数据库，只是一段文字。\n");
    writeBytes(folder / "empty.sqlite", "");
    fs::create_directories(folder / "folder.sqlite");
    copyFile(demoBank(), folder / "bank.sqlite");
    const std::string bankBefore = readBytes(m_bank);
    for (const char* name :
         {"text.sqlite", "empty.sqlite", "folder.sqlite", "bank.sqlite", "missing.sqlite"}) {
        const fs::path file = folder / name;
        const std::string fileBefore = fs::is_regular_file(file) ? readBytes(file) : "";
        EXPECT_EQ(apply(file.string()), UpgradeOutcome::CannotOpen) << name;
        EXPECT_TRUE(readBytes(m_bank) == bankBefore) << name;
        if (fs::is_regular_file(file)) {
            EXPECT_TRUE(readBytes(file) == fileBefore) << name;
        }
    }
    EXPECT_FALSE(fs::exists(folder / "missing.sqlite"));
}

// --- Paths ---------------------------------------------------------------------------------

class UpdatePath : public Upgrade, public ::testing::WithParamInterface<const char*> {};

TEST_P(UpdatePath, IsBoundNotPastedAndTheFileIsNeverWritten) {
    const fs::path file = update(GetParam());
    const std::string before = readBytes(file);
    EXPECT_EQ(apply(file.string()), UpgradeOutcome::Upgraded) << m_error;
    EXPECT_TRUE(readBytes(file) == before);
    // Nothing was created beside it either (no journal, no lock file).
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
    EXPECT_EQ(bankProblems(m_bank), "");
}

INSTANTIATE_TEST_SUITE_P(Upgrade, UpdatePath,
                         ::testing::Values("with space/升级 文件.sqlite", "中文目录/题库升级.mdb",
                                           "it's/update's.sqlite",
                                           "a;b/x'; drop table tab_answ; --.sqlite",
                                           "odd%20?#&=/file:name.sqlite"));

// --- Progress ------------------------------------------------------------------------------

TEST_F(Upgrade, OnlyLargeUpdatesReportTheirSteps) {
    const fs::path small = update("small.sqlite");
    const fs::path large = update("large.sqlite");
    {
        Database db(large.string(), Database::Mode::ReadWrite);
        db.prepare("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?1) "
                   "insert into tab_answ (A1, A2, A2_1, A10, A13, F1) "
                   "select printf('U520201%04d', 100 + i), 'A', 2, '520201', 61, 0 from n")
            .bind(1, static_cast<int>(BankUpgrader::kLargeUpdate))
            .run();
        db.exec("insert into tab_exer (A1, A15) select A1, X'7B5C727466317D' from tab_answ "
                "where A1 not in (select A1 from tab_exer)");
        db.exec("update tab_sj set sjbs = 'TSR-DEMO-PM-LARGE'");
    }
    std::vector<MergeStep> steps;
    auto applyCounting = [&](const fs::path& file) {
        store::DataModule module(m_bank);
        BankUpgrader upgrader(module.db());
        upgrader.onStep = [&](MergeStep step) { steps.push_back(step); };
        return upgrader.ApplyUpgrade(file.string());
    };
    EXPECT_EQ(applyCounting(small), UpgradeOutcome::Upgraded);
    EXPECT_TRUE(steps.empty());
    copyFile(demoBank(), m_bank);
    EXPECT_EQ(applyCounting(large), UpgradeOutcome::Upgraded);
    EXPECT_EQ(steps,
              (std::vector<MergeStep>{MergeStep::Syllabus, MergeStep::Contents,
                                      MergeStep::Questions, MergeStep::Points, MergeStep::Catalogue,
                                      MergeStep::Counters, MergeStep::Identity}));
    EXPECT_EQ(count("select C3 from tab_kmmc where C1 = '520201'"), 3 + BankUpgrader::kLargeUpdate);
}

} // namespace
} // namespace tessaro::upgrade
