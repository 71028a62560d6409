// A restore puts back only a snapshot that passes every check, keeps every file of the bank it
// replaces, and loses no commit of that bank whenever it is killed.
#include "FaultPoints.h"
#include "PageDamage.h"
#include "SafetySupport.h"
#include "SnapshotFiles.h"
#include "store/Backups.h"
#include "store/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaro::safety {
namespace {

namespace fs = std::filesystem;
namespace backups = store::backups;

/// The answers of a bank read from copies of its files (the file with its -wal and -journal),
/// so that reading them changes nothing; -1 when they do not read as a bank.
std::int64_t answersOfCopy(const fs::path& file, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path copy = testing::bankOfSnapshot(file, scratch / "copy.sqlite");
    for (const char* side : {"-wal", "-journal"})
        if (fs::exists(file.string() + side))
            fs::copy_file(file.string() + side, copy.string() + side);
    try {
        return answersIn(copy);
    } catch (const std::exception&) {
        return -1;
    }
}

bool isSideFile(const std::string& name) {
    for (const char* side : {"-wal", "-shm", "-journal", ".lock"})
        if (name.ends_with(side))
            return true;
    return false;
}

/// A bank whose last answers are still in its write-ahead log, as a killed program leaves it,
/// and a snapshot taken before those answers.
class LoggedBank : public ::testing::Test {
protected:
    void SetUp() override {
        store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 18);
        store::ScopedClock scope(clock);
        std::mt19937 random(7);
        store::DataModule module(m_copy.bank());
        ASSERT_TRUE(module.Connected()) << module.connectError();
        module.db().exec("pragma wal_autocheckpoint = 0");
        practiseEveryChapter(module, 1, random, 0.3);
        const auto snapshot = backups::takeOfFile(m_copy.bank(), m_copy.dir() / "backups");
        ASSERT_EQ(snapshot.error, "");
        m_snapshot = snapshot.file;
        practiseEveryChapter(module, 3, random, 0.3);
        // The files as they are while the program runs, before anything is checkpointed.
        m_state = m_copy.dir() / "state";
        fs::create_directories(m_state);
        fs::copy_file(m_copy.bank(), m_state / "bank.sqlite");
        fs::copy_file(m_copy.bank().string() + "-wal", m_state / "bank.sqlite-wal");
        m_before = answersOfCopy(m_state / "bank.sqlite", m_copy.dir() / "scratch");
        m_snapshotAnswers = answersOfCopy(m_snapshot, m_copy.dir() / "scratch");
        ASSERT_GT(m_snapshotAnswers, 0);
        ASSERT_GT(m_before, m_snapshotAnswers);
    }

    /// A fresh folder holding the logged bank's files.
    fs::path freshTrial() {
        const fs::path trial = m_copy.dir() / "trial";
        fs::remove_all(trial);
        fs::create_directories(trial);
        for (const auto& entry : fs::directory_iterator(m_state))
            fs::copy_file(entry.path(), trial / entry.path().filename());
        return trial / "bank.sqlite";
    }

    /// The answers each file beside the bank holds that is not one of the bank's own.
    std::set<std::int64_t> keptAnswers(const fs::path& bank) {
        std::set<std::int64_t> out;
        for (const auto& entry : fs::directory_iterator(bank.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && entry.path() != bank && !isSideFile(name))
                out.insert(answersOfCopy(entry.path(), m_copy.dir() / "scratch"));
        }
        return out;
    }

    DemoCopy m_copy;
    fs::path m_snapshot, m_state;
    std::int64_t m_before = 0, m_snapshotAnswers = 0;
};

TEST_F(LoggedBank, AKillAtAnyInstantOfARestoreLosesNoCommit) {
    bool finished = false;
    int points = 0;
    for (int at = 1; at < 400 && !finished; ++at) {
        const fs::path bank = freshTrial();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            faults::killAt(at);
            const auto outcome = backups::restore(m_snapshot, bank);
            faults::disarm();
            _exit(outcome.error.empty() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        ASSERT_TRUE(code == 0 || code == faults::kKilled) << "the restore failed at " << at;
        finished = code == 0;
        points = at;
        const std::int64_t inPlace = answersOfCopy(bank, m_copy.dir() / "scratch");
        const auto kept = keptAnswers(bank);
        EXPECT_TRUE(inPlace == m_before || inPlace == m_snapshotAnswers)
            << "killed at " << at << ": the bank holds " << inPlace << " answers, neither its own "
            << m_before << " nor the snapshot's " << m_snapshotAnswers;
        EXPECT_TRUE(inPlace == m_before || kept.count(m_before))
            << "killed at " << at << ": the bank's " << m_before << " answers are nowhere";
        if (finished) {
            EXPECT_EQ(inPlace, m_snapshotAnswers);
            EXPECT_TRUE(kept.count(m_before));
        }
    }
    EXPECT_TRUE(finished) << "the restore never finished in " << points << " points";
}

TEST_F(LoggedBank, TheReplacedBankIsKeptWithEveryCommitAndNamed) {
    const fs::path bank = freshTrial();
    const auto outcome = backups::restore(m_snapshot, bank);
    ASSERT_EQ(outcome.error, "");
    ASSERT_FALSE(outcome.kept.empty());
    EXPECT_EQ(outcome.kept.parent_path(), bank.parent_path());
    EXPECT_EQ(answersOfCopy(outcome.kept, m_copy.dir() / "scratch"), m_before);
    EXPECT_EQ(answersOfCopy(bank, m_copy.dir() / "scratch"), m_snapshotAnswers);
    EXPECT_THAT(bankProblems(bank), ::testing::IsEmpty());
    // A second restore keeps the bank it replaces under another name.
    const auto again = backups::restore(m_snapshot, bank);
    ASSERT_EQ(again.error, "");
    EXPECT_NE(again.kept, outcome.kept);
    EXPECT_TRUE(fs::exists(outcome.kept));
}

TEST(RestoreTest, ADamagedSnapshotIsNeverPutOverTheBank) {
    DemoCopy copy;
    const auto snapshot = backups::takeOfFile(copy.bank(), copy.dir() / "backups");
    ASSERT_EQ(snapshot.error, "");
    testing::spoilSnapshot(snapshot.file, "tab_exer");
    const std::string before = fileBytes(copy.bank());
    const auto outcome = backups::restore(snapshot.file, copy.bank());
    EXPECT_THAT(outcome.error, ::testing::HasSubstr("damaged"));
    EXPECT_TRUE(outcome.kept.empty());
    EXPECT_TRUE(fileBytes(copy.bank()) == before);
    for (const auto& entry : fs::directory_iterator(copy.dir())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "bank.sqlite" || name == "bank.sqlite.lock" || name == "backups")
            << name << " was left beside the bank";
    }
}

TEST(RestoreTest, TheNewestSoundSnapshotIsOfferedPastDamagedOnes) {
    DemoCopy copy;
    store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 18);
    store::ScopedClock scope(clock);
    const fs::path folder = copy.dir() / "backups";
    const auto sound = backups::takeOfFile(copy.bank(), folder);
    clock.advance(std::chrono::hours(1));
    const auto damaged = backups::takeOfFile(copy.bank(), folder);
    ASSERT_EQ(backups::list(folder).front(), damaged.file);
    testing::spoilSnapshot(damaged.file, "tab_answ");
    EXPECT_EQ(backups::newestSound(folder), sound.file);
    testing::spoilSnapshot(sound.file, "tab_kmmc");
    EXPECT_EQ(backups::newestSound(folder), fs::path());
}

} // namespace
} // namespace tessaro::safety
