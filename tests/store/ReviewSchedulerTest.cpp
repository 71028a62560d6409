#include "store/ReviewScheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaro::store {
namespace {

/// Answers given one after another, each on the day the previous one fell due.
struct ScheduleCase {
    const char* name;
    std::string answers; ///< 'R' right, 'W' wrong
    std::vector<int> intervals;
    double ease;
    int repetitions;
    int lapses;
};

class ReviewSchedulerTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ReviewSchedulerTest, IntervalsFollowSm2) {
    const ScheduleCase& c = GetParam();
    const ReviewScheduler scheduler;
    ReviewState state = scheduler.fresh();
    std::string day = "2026-05-20";
    std::vector<int> intervals;
    for (const char answer : c.answers) {
        const ReviewState next = scheduler.next(state, answer == 'R', day);
        EXPECT_EQ(next.lastDay, day);
        EXPECT_EQ(next.due, addDays(day, next.interval));
        intervals.push_back(next.interval);
        day = next.due;
        state = next;
    }
    EXPECT_EQ(intervals, c.intervals);
    EXPECT_NEAR(state.ease, c.ease, 1e-9);
    EXPECT_EQ(state.repetitions, c.repetitions);
    EXPECT_EQ(state.lapses, c.lapses);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReviewSchedulerTest,
    ::testing::Values(
        ScheduleCase{"RightRun", "RRRRRR", {1, 6, 15, 38, 95, 238}, 2.5, 6, 0},
        ScheduleCase{"WrongIsDueTomorrow", "W", {1}, 2.18, 0, 1},
        ScheduleCase{"WrongRestartsTheRun", "RRRW", {1, 6, 15, 1}, 2.18, 0, 1},
        ScheduleCase{"LowerEaseGrowsSlower", "WRRRR", {1, 1, 6, 13, 28}, 2.18, 4, 1},
        ScheduleCase{"EaseStopsAtItsFloor", "WWWWWRRR", {1, 1, 1, 1, 1, 1, 6, 8}, 1.3, 3, 5},
        ScheduleCase{
            "LongRunsStopAtTheCap", "RRRRRRRR", {1, 6, 15, 38, 95, 238, 365, 365}, 2.5, 8, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct DayCase {
    const char* day;
    int days;
    const char* expected;
};

class AddDaysTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(AddDaysTest, MovesIsoDays) {
    EXPECT_EQ(addDays(GetParam().day, GetParam().days), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Days, AddDaysTest,
                         ::testing::Values(DayCase{"2026-12-31", 1, "2027-01-01"},
                                           DayCase{"2028-02-28", 1, "2028-02-29"},
                                           DayCase{"2026-03-01", -1, "2026-02-28"},
                                           DayCase{"2026-05-20", 0, "2026-05-20"},
                                           DayCase{"2026-02-30", 0, ""}, DayCase{"20260520", 1, ""},
                                           DayCase{"", 1, ""}));

} // namespace
} // namespace tessaro::store
