#include "exam/Stopwatch.h"

#include <gtest/gtest.h>

namespace tessaro::exam {
namespace {

class StopwatchTest : public ::testing::Test {
protected:
    store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 20);
    store::ScopedClock scope{clock};
    Stopwatch watch;
};

TEST_F(StopwatchTest, CountsNowMinusStart) {
    watch.restart();
    EXPECT_EQ(watch.text(), "0:00:00");
    clock.advance(std::chrono::seconds(3725));
    EXPECT_EQ(watch.elapsedSeconds(), 3725);
    EXPECT_EQ(watch.text(), "1:02:05");
}

TEST_F(StopwatchTest, PausedTimeDoesNotCount) {
    watch.restart();
    clock.advance(std::chrono::seconds(10));
    watch.pause();
    clock.advance(std::chrono::seconds(300));
    EXPECT_EQ(watch.elapsedSeconds(), 10);
    watch.resume();
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(watch.elapsedSeconds(), 15);
}

TEST_F(StopwatchTest, ResetStopsAtZero) {
    watch.restart();
    clock.advance(std::chrono::seconds(8));
    watch.reset();
    clock.advance(std::chrono::seconds(8));
    EXPECT_FALSE(watch.running());
    EXPECT_EQ(watch.elapsedSeconds(), 0);
}

} // namespace
} // namespace tessaro::exam
