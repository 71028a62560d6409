// The upgrade off the interface thread: it runs to the same end as the upgrader, and a cancel,
// in the middle of the merge or while the merge waits for the bank, leaves the bank as it was.
#include "upgrade/UpgradeJob.h"

#include "UpgradeFiles.h"
#include "store/Backups.h"
#include "store/DataModule.h"
#include "upgrade/BankUpgrader.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;

namespace tessaro::upgrade {
namespace {

using store::Database;
using store::MergeStep;
using namespace test;

class Job : public ::testing::Test {
protected:
    void SetUp() override {
        m_bank = m_dir.path() / "bank.sqlite";
        copyFile(demoBank(), m_bank);
        m_file = m_dir.path() / "large.sqlite";
        copyFile(exampleUpdate(), m_file);
        Database db(m_file.string(), Database::Mode::ReadWrite);
        db.prepare("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?1) "
                   "insert into tab_answ (A1, A2, A2_1, A10, A13, F1) "
                   "select printf('U520201%04d', 100 + i), 'A', 2, '520201', 61, 0 from n")
            .bind(1, static_cast<int>(BankUpgrader::kLargeUpdate))
            .run();
        db.exec("insert into tab_exer (A1, A15) select A1, X'7B5C727466317D' from tab_answ "
                "where A1 not in (select A1 from tab_exer)");
    }

    TempDir m_dir;
    fs::path m_bank, m_file;
};

TEST_F(Job, RunsToTheEndOnItsOwnConnection) {
    store::DataModule module(m_bank); // the program's own connection stays open meanwhile
    ASSERT_TRUE(module.Connected());
    UpgradeJob job(m_bank, m_file.string());
    job.start();
    job.wait();
    EXPECT_TRUE(job.finished());
    EXPECT_EQ(job.outcome(), UpgradeOutcome::Upgraded) << job.error();
    const auto steps = job.takeSteps();
    EXPECT_EQ(steps.size(), 7u);
    EXPECT_EQ(module.db().scalarInt("select count(*) from tab_answ where A1 like 'U520201%'"),
              3 + BankUpgrader::kLargeUpdate);
    EXPECT_EQ(bankProblems(m_bank), "");
}

TEST_F(Job, CancelledInTheMiddleOfTheMergeLeavesTheBankAsItWas) {
    store::DataModule module(m_bank);
    ASSERT_TRUE(module.Connected());
    const auto questions = module.db().scalarInt("select count(*) from tab_answ");
    const auto chapters = module.db().scalarText("select group_concat(C1 || ':' || C3) "
                                                 "from (select C1, C3 from tab_kmmc order by C1)");
    UpgradeJob job(m_bank, m_file.string());
    // Every table is copied by the time the counters are recounted.
    job.onWorkerStep = [&](MergeStep step) {
        if (step == MergeStep::Counters)
            job.cancel();
    };
    job.start();
    job.wait();
    EXPECT_EQ(job.outcome(), UpgradeOutcome::Cancelled) << job.error();
    EXPECT_EQ(module.db().scalarInt("select count(*) from tab_answ"), questions);
    EXPECT_EQ(module.db().scalarText("select group_concat(C1 || ':' || C3) "
                                     "from (select C1, C3 from tab_kmmc order by C1)"),
              chapters);
    EXPECT_EQ(module.db().scalarInt("select count(*) from tab_sj"), 1);
    EXPECT_EQ(bankProblems(m_bank), "");
}

TEST_F(Job, ACancelWhileTheMergeWaitsForTheBankEndsItAtOnce) {
    Database holder(m_bank.string(), Database::Mode::ReadWrite);
    holder.exec("pragma journal_mode = wal; begin immediate");
    UpgradeJob job(m_bank, m_file.string());
    job.start();
    // The snapshot is the last thing before the merge asks for the lock the holder keeps.
    const fs::path snapshots = store::backups::folderFor(m_bank.parent_path());
    const auto started = std::chrono::steady_clock::now();
    while (store::backups::list(snapshots).empty() && !job.finished() &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(job.finished()) << job.error();
    const auto cancelled = std::chrono::steady_clock::now();
    job.cancel();
    job.wait();
    const auto took = std::chrono::steady_clock::now() - cancelled;
    EXPECT_EQ(job.outcome(), UpgradeOutcome::Cancelled) << job.error();
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    holder.exec("rollback");
    Database db(m_bank.string(), Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalarInt("select count(*) from tab_answ where A1 like 'U520201%'"), 0);
}

} // namespace
} // namespace tessaro::upgrade
