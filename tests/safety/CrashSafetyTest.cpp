// A child process practises the demo bank without end and is killed at a random moment; after
// every kill the bank opens and every counter still agrees with the answers.
#include "SafetySupport.h"
#include "store/Clock.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tessaro::safety {
namespace {

[[noreturn]] void practiseUntilKilled(const std::filesystem::path& bank, unsigned seed) {
    std::mt19937 random(seed);
    store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 18);
    store::ScopedClock scope(clock);
    for (int round = 0;; ++round) {
        store::DataModule module(bank);
        if (!module.Connected())
            _exit(3);
        clock.advance(std::chrono::hours(round % 3 == 0 ? 24 : 1));
        practiseEveryChapter(module, 1 + round % 3, random, 0.4);
    }
}

TEST(CrashSafetyTest, KilledAtRandomMomentsTheBankStaysConsistent) {
    DemoCopy copy;
    std::mt19937 random(42);
    constexpr int kTrials = 50;
    int killedMidWork = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            practiseUntilKilled(copy.bank(), random());
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<>(30, 900)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killedMidWork += WIFSIGNALED(status) ? 1 : 0;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

        store::DataModule reopened(copy.bank());
        ASSERT_TRUE(reopened.Connected()) << "trial " << trial << ": " << reopened.connectError();
        ASSERT_THAT(bankProblems(copy.bank()), ::testing::IsEmpty()) << "trial " << trial;
    }
    EXPECT_EQ(killedMidWork, kTrials);
    store::Database db(copy.bank().string(), store::Database::Mode::ReadOnly);
    EXPECT_GT(db.scalarInt("select sum(E3) from tab_answ").value_or(0), 100)
        << "the children recorded too little to prove anything";
}

} // namespace
} // namespace tessaro::safety
