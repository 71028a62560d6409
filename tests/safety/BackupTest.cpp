// Snapshots hold every answer, also those still in the write-ahead log, and a restore gives
// exactly the snapshot's contents, whatever was left beside the bank.
#include "SafetySupport.h"
#include "store/Backups.h"
#include "store/Clock.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessaro::safety {
namespace {

namespace fs = std::filesystem;
namespace backups = store::backups;

std::int64_t answersIn(const fs::path& bank) {
    store::Database db(bank.string(), store::Database::Mode::ReadOnly);
    return db.scalarInt("select sum(E3) from tab_answ").value_or(0);
}

TEST(BackupTest, SnapshotWhileARunIsOpenAndRestoreOverALeftoverLog) {
    DemoCopy copy;
    store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 18);
    store::ScopedClock scope(clock);
    std::mt19937 random(3);
    const fs::path folder = copy.dir() / "backups";
    fs::path snapshot;
    std::int64_t answered = 0;
    {
        store::DataModule module(copy.bank());
        ASSERT_TRUE(module.Connected());
        practiseEveryChapter(module, 1, random, 0.3);
        answered = module.db().scalarInt("select sum(E3) from tab_answ").value_or(0);
        ASSERT_GT(answered, 0);
        ASSERT_TRUE(fs::exists(copy.bank().string() + "-wal"));
        // Taken from outside, as `tessaro-bank backup` does while the program runs.
        const auto outcome = backups::takeOfFile(copy.bank(), folder);
        ASSERT_EQ(outcome.error, "");
        snapshot = outcome.file;
        EXPECT_EQ(answersIn(snapshot), answered);
        EXPECT_THAT(bankProblems(snapshot), ::testing::IsEmpty());

        practiseEveryChapter(module, 3, random, 0.3); // more answers after the snapshot
        EXPECT_NE(backups::restore(snapshot, copy.bank()).error, "")
            << "restored over a bank in use";
        // Leave a log behind as a killed program would.
        fs::copy_file(copy.bank().string() + "-wal", copy.dir() / "leftover-wal");
    }
    fs::copy_file(copy.dir() / "leftover-wal", copy.bank().string() + "-wal",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(backups::restore(snapshot, copy.bank()).error, "");
    EXPECT_FALSE(fs::exists(copy.bank().string() + "-wal"));
    EXPECT_EQ(answersIn(copy.bank()), answered);
    EXPECT_THAT(bankProblems(copy.bank()), ::testing::IsEmpty());
}

TEST(BackupTest, KeepsTheNewestTenAndIsDueAfterADay) {
    DemoCopy copy;
    store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 18);
    store::ScopedClock scope(clock);
    const fs::path folder = copy.dir() / "backups";
    EXPECT_TRUE(backups::due(folder, clock.now()));
    store::Database db(copy.bank().string(), store::Database::Mode::ReadOnly);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(backups::take(db, folder).error, "");
        clock.advance(std::chrono::hours(1));
    }
    const auto kept = backups::list(folder);
    ASSERT_EQ(kept.size(), backups::kKept);
    EXPECT_EQ(kept.front().filename(), "bank-20260518-200000.sqlite");
    EXPECT_EQ(kept.back().filename(), "bank-20260518-110000.sqlite");
    EXPECT_FALSE(backups::due(folder, clock.now()));
    clock.advance(std::chrono::hours(24));
    EXPECT_TRUE(backups::due(folder, clock.now()));
}

TEST(BackupTest, ARefusedRestoreLeavesTheBankAsItWas) {
    DemoCopy copy;
    const fs::path junk = copy.dir() / "junk.sqlite";
    { std::ofstream(junk) << "not a bank"; }
    const std::string before = fileBytes(copy.bank());
    EXPECT_NE(backups::restore(junk, copy.bank()).error, "");
    EXPECT_NE(backups::restore(copy.dir() / "missing.sqlite", copy.bank()).error, "");
    EXPECT_EQ(fileBytes(copy.bank()), before);
}

void writeJunk(const fs::path& file, std::size_t size) {
    std::ofstream(file, std::ios::binary) << std::string(size, 'x');
}

TEST(BackupTest, LeftoversOfKilledSnapshotsAreRemovedAtTheNextStartAndWhenPruning) {
    DemoCopy copy;
    const fs::path folder = copy.dir() / "backups";
    fs::create_directories(folder);
    const fs::path part = folder / "bank-20260517-090000.sqlite.part";
    const fs::path journal = folder / "bank-20260517-090000.sqlite.part-journal";
    const fs::path kept = folder / "bank-20260517-080000.sqlite";
    writeJunk(part, 300000);
    writeJunk(journal, 4096);
    { std::ofstream(folder / "notes.txt") << "the learner's own file"; }
    ASSERT_EQ(backups::takeOfFile(copy.bank(), folder).error, "");
    fs::rename(backups::list(folder).front(), kept);
    EXPECT_FALSE(fs::exists(part)) << "pruning left a killed snapshot";
    EXPECT_FALSE(fs::exists(journal)) << "pruning left the journal of a failed snapshot";

    writeJunk(part, 300000);
    writeJunk(journal, 4096);
    {
        store::DataModule module(copy.bank());
        ASSERT_TRUE(module.Connected()) << module.connectError();
    }
    EXPECT_FALSE(fs::exists(part)) << "the start left a killed snapshot";
    EXPECT_FALSE(fs::exists(journal)) << "the start left the journal of a failed snapshot";
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

} // namespace
} // namespace tessaro::safety
