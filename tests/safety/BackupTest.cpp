// Snapshots hold every answer, also those still in the write-ahead log, and a restore gives
// exactly the snapshot's contents, whatever was left beside the bank.
#include "SafetySupport.h"
#include "SnapshotFiles.h"
#include "store/Backups.h"
#include "store/BackupsCompression.h"
#include "store/Clock.h"

#include <algorithm>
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
        const fs::path held = testing::bankOfSnapshot(snapshot, copy.dir() / "held.sqlite");
        EXPECT_EQ(answersIn(held), answered);
        EXPECT_THAT(bankProblems(held), ::testing::IsEmpty());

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

TEST(BackupTest, ThinsAfterEachSnapshotAndIsDueAfterADay) {
    DemoCopy copy;
    store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 18);
    store::ScopedClock scope(clock);
    const fs::path folder = copy.dir() / "backups";
    fs::create_directories(folder);
    // Files that are not the program's snapshots stay whatever their age.
    const fs::path foreign[] = {folder / "notes.txt", folder / "mybank-20200101-000000.sqlite",
                                folder / "bank-20200101-000000.sqlite.zst.txt"};
    for (const auto& file : foreign)
        std::ofstream(file) << "the learner's own file";
    EXPECT_TRUE(backups::due(folder, clock.now()));
    store::Database db(copy.bank().string(), store::Database::Mode::ReadOnly);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(backups::take(db, folder).error, "");
        clock.advance(std::chrono::hours(1));
    }
    auto kept = backups::list(folder);
    ASSERT_EQ(kept.size(), 12u) << "a snapshot of the last week was removed";
    EXPECT_EQ(kept.front().filename(), "bank-20260518-200000.sqlite.zst");
    EXPECT_EQ(kept.back().filename(), "bank-20260518-090000.sqlite.zst");
    EXPECT_FALSE(backups::due(folder, clock.now()));
    clock.advance(std::chrono::hours(24));
    EXPECT_TRUE(backups::due(folder, clock.now()));

    // Six weeks later only the new one is left of those.
    clock.advance(std::chrono::hours(24 * 7 * 6));
    ASSERT_EQ(backups::take(db, folder).error, "");
    kept = backups::list(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().filename(), "bank-20260630-210000.sqlite.zst");
    for (const auto& file : foreign)
        EXPECT_TRUE(fs::exists(file)) << file;
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
}

/// What each table holds, in one text, for comparing two banks whole.
std::string contentsOf(const fs::path& bank) {
    store::Database db(bank.string(), store::Database::Mode::ReadOnly);
    std::string out;
    auto tables = db.prepare("select name from sqlite_schema where type = 'table' and name not "
                             "like 'sqlite_%' and sql not like '%virtual%' order by name");
    while (tables.step()) {
        const std::string table = tables.text(0);
        auto rows = db.prepare("select * from \"" + table + "\"");
        std::vector<std::string> lines;
        while (rows.step()) {
            lines.emplace_back();
            for (int c = 0; c < rows.columnCount(); ++c)
                lines.back() += rows.text(c) + "|";
        }
        std::sort(lines.begin(), lines.end());
        out += "#" + table + "\n";
        for (const auto& line : lines)
            out += line + "\n";
    }
    return out;
}

TEST(BackupTest, ACompressedSnapshotRestoresTheBankWhole) {
    DemoCopy copy;
    const fs::path folder = copy.dir() / "backups";
    const auto snapshot = backups::takeOfFile(copy.bank(), folder);
    ASSERT_EQ(snapshot.error, "");
    ASSERT_TRUE(backups::isCompressed(snapshot.file));
    EXPECT_LT(fs::file_size(snapshot.file), fs::file_size(copy.bank()) / 2)
        << "the snapshot is hardly smaller than the bank";
    const std::string before = contentsOf(copy.bank());
    {
        store::Database db(copy.bank().string(), store::Database::Mode::ReadWrite);
        db.exec("delete from tab_answ");
    }
    ASSERT_NE(contentsOf(copy.bank()), before);
    const auto restored = backups::restore(snapshot.file, copy.bank());
    ASSERT_EQ(restored.error, "");
    EXPECT_EQ(contentsOf(copy.bank()), before);
    EXPECT_THAT(bankProblems(copy.bank()), ::testing::IsEmpty());
    // The same bytes as the copy SQLite made, expanded again.
    const fs::path again = copy.dir() / "again.sqlite";
    ASSERT_EQ(backups::expand(snapshot.file, again), "");
    EXPECT_TRUE(fileBytes(again) == fileBytes(copy.bank()));
}

TEST(BackupTest, ASnapshotOfAnEarlierVersionRestoresAsItIs) {
    DemoCopy copy;
    const fs::path folder = copy.dir() / "backups";
    ASSERT_EQ(backups::takeOfFile(copy.bank(), folder).error, "");
    const fs::path compressed = backups::list(folder).front();
    // As the program wrote them before it compressed them: the bank's own pages.
    const fs::path plain = folder / "bank-20200101-080000.sqlite";
    testing::bankOfSnapshot(compressed, plain);
    fs::remove(compressed);
    const std::string before = contentsOf(copy.bank());
    ASSERT_EQ(backups::list(folder), std::vector<fs::path>{plain});
    EXPECT_EQ(backups::newestSound(folder), plain);
    {
        store::Database db(copy.bank().string(), store::Database::Mode::ReadWrite);
        db.exec("delete from tab_answ");
    }
    ASSERT_EQ(backups::restore(plain, copy.bank()).error, "");
    EXPECT_EQ(contentsOf(copy.bank()), before);
    EXPECT_THAT(bankProblems(copy.bank()), ::testing::IsEmpty());
}

TEST(BackupTest, ACutOrDamagedCompressedSnapshotIsRefusedAndTheBankKept) {
    DemoCopy copy;
    const fs::path folder = copy.dir() / "backups";
    const auto snapshot = backups::takeOfFile(copy.bank(), folder);
    ASSERT_EQ(snapshot.error, "");
    const std::string whole = fileBytes(snapshot.file);
    const std::string bank = fileBytes(copy.bank());
    struct Spoil {
        const char* what;
        std::string bytes;
    };
    std::string flipped = whole;
    flipped[flipped.size() / 2] ^= 0x5a;
    const Spoil spoils[] = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"cut before its checksum", whole.substr(0, whole.size() - 2)},
        {"a byte changed", flipped},
        {"something after it", whole + "more"},
        {"empty", ""},
    };
    for (const auto& spoil : spoils) {
        std::ofstream(snapshot.file, std::ios::binary | std::ios::trunc) << spoil.bytes;
        EXPECT_NE(backups::problemOfSnapshot(snapshot.file), "") << spoil.what;
        EXPECT_EQ(backups::newestSound(folder), fs::path()) << spoil.what;
        EXPECT_NE(backups::restore(snapshot.file, copy.bank()).error, "") << spoil.what;
        EXPECT_TRUE(fileBytes(copy.bank()) == bank) << spoil.what;
        for (const auto& entry : fs::directory_iterator(copy.dir()))
            EXPECT_THAT(entry.path().filename().string(),
                        ::testing::AnyOf("bank.sqlite", "bank.sqlite.lock", "backups"))
                << spoil.what;
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path(), snapshot.file) << spoil.what;
    }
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
