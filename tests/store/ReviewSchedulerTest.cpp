#include "store/ReviewScheduler.h"

#include "store/ReviewSchedulerSm2.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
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

class Sm2SchedulerTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(Sm2SchedulerTest, IntervalsFollowSm2) {
    const ScheduleCase& c = GetParam();
    const Sm2Scheduler scheduler;
    Sm2State state = scheduler.fresh();
    std::string day = "2026-05-20";
    std::vector<int> intervals;
    for (const char answer : c.answers) {
        const Sm2State next = scheduler.next(state, answer == 'R', day);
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
    Answers, Sm2SchedulerTest,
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

/// The reference table: parameter sets, review sequences with the reference states, SM-2
/// conversions and the same-day "hard" answers of both reference implementations.
struct ReferenceTable {
    std::map<int, fsrs::Parameters> sets;
    std::vector<std::vector<std::string>> rows;
};

ReferenceTable readReferenceTable() {
    ReferenceTable table;
    std::ifstream in(TESSARO_FSRS_TABLE);
    EXPECT_TRUE(in) << TESSARO_FSRS_TABLE;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');)
            fields.push_back(field);
        if (fields.at(0) == "w") {
            fsrs::Parameters w{};
            for (int i = 0; i < fsrs::kParameterCount; ++i)
                w[i] = std::stod(fields.at(2 + i));
            table.sets[std::stoi(fields[1])] = w;
        } else {
            table.rows.push_back(std::move(fields));
        }
    }
    return table;
}

/// Relative agreement, with the reference's own rounding to 8 decimals allowed for.
::testing::AssertionResult agrees(double ours, double reference) {
    if (std::abs(ours - reference) <= 1e-6 * std::abs(reference) + 2e-8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ours << " against the reference " << reference;
}

TEST(FsrsReferenceTest, EverySequenceMatchesTheReferenceScheduler) {
    const ReferenceTable table = readReferenceTable();
    std::optional<fsrs::Memory> memory;
    int sequence = -1, sequences = 0, reviews = 0, sameDay = 0, nonDefault = 0;
    for (const auto& f : table.rows) {
        if (f[0] != "s")
            continue;
        if (std::stoi(f[1]) != sequence) {
            sequence = std::stoi(f[1]);
            memory.reset();
            ++sequences;
            nonDefault += f[2] != "0";
        }
        const fsrs::Scheduler model(table.sets.at(std::stoi(f[2])), std::stod(f[3]),
                                    std::stoi(f[4]));
        const double days = std::stod(f[5]);
        const int grade = std::stoi(f[6]);
        const std::string where = "sequence " + f[1] + ", review " + std::to_string(reviews);
        if (memory)
            EXPECT_TRUE(agrees(model.recall(days, memory->stability), std::stod(f[9]))) << where;
        sameDay += memory && days == 0;
        memory = model.step(memory, days, grade);
        EXPECT_TRUE(agrees(memory->stability, std::stod(f[7]))) << where;
        EXPECT_TRUE(agrees(memory->difficulty, std::stod(f[8]))) << where;
        EXPECT_EQ(model.interval(memory->stability), std::stoi(f[10])) << where;
        ++reviews;
    }
    EXPECT_GE(sequences, 1000);
    EXPECT_GT(sameDay, 500) << "the short-term rule is exercised";
    EXPECT_GT(nonDefault, 500) << "parameters other than the defaults are exercised";
}

TEST(FsrsReferenceTest, Sm2StatesConvertAsTheReferenceDoes) {
    int cases = 0;
    for (const auto& f : readReferenceTable().rows) {
        if (f[0] != "m")
            continue;
        const fsrs::Memory m =
            fsrs::fromSm2(fsrs::kDefaultParameters, std::stod(f[1]), std::stod(f[2]));
        // The reference computes in single precision.
        EXPECT_NEAR(m.stability, std::stod(f[3]), 1e-5 * std::stod(f[3])) << f[1] << " " << f[2];
        EXPECT_NEAR(m.difficulty, std::stod(f[4]), 1e-5 * std::stod(f[4])) << f[1] << " " << f[2];
        ++cases;
    }
    EXPECT_GE(cases, 40);
}

TEST(FsrsReferenceTest, ASameDayHardAnswerNeverLowersStability) {
    // The short-term rule's factor for "hard" is below 1 at the defaults; both references
    // floor it at 1, and so do we.
    const fsrs::Scheduler model;
    const auto& w = fsrs::kDefaultParameters;
    ASSERT_LT(std::exp(w[17] * (2 - 3 + w[18])), 1.0);
    int cases = 0;
    for (const auto& f : readReferenceTable().rows) {
        if (f[0] != "h")
            continue;
        const double s = std::stod(f[1]), d = std::stod(f[2]);
        EXPECT_EQ(f[3], f[4]) << "the references agree";
        EXPECT_TRUE(agrees(model.next({s, d}, 0, 2).stability, std::stod(f[3])));
        EXPECT_DOUBLE_EQ(model.next({s, d}, 0, 2).stability, s);
        EXPECT_LT(model.next({s, d}, 0, 1).stability, s) << "again still lowers it";
        ++cases;
    }
    EXPECT_GE(cases, 10);
}

TEST(FsrsParametersTest, TheDefaultsAreFsrs6AndInsideTheirBounds) {
    EXPECT_EQ(fsrs::kParameterCount, 21);
    EXPECT_TRUE(fsrs::valid(fsrs::kDefaultParameters));
    fsrs::Parameters w = fsrs::kDefaultParameters;
    w[20] = 0.05;
    EXPECT_FALSE(fsrs::valid(w));
    EXPECT_DOUBLE_EQ(fsrs::clamped(w)[20], 0.1);
    // At t = S the recall probability is 90 % whatever the decay.
    for (const double decay : {0.1, 0.1542, 0.5, 0.8}) {
        w = fsrs::kDefaultParameters;
        w[20] = decay;
        EXPECT_NEAR(fsrs::Model<double>(w).recall(7, 7), 0.9, 1e-12) << decay;
    }
}

/// Answers on days after 2026-05-20, with the due day each leaves.
struct DayAnswer {
    int day;
    int grade;
    const char* due;
};

struct FsrsScheduleCase {
    const char* name;
    double retention;
    int maximumInterval;
    std::vector<DayAnswer> answers;
};

class FsrsScheduleTest : public ::testing::TestWithParam<FsrsScheduleCase> {};

TEST_P(FsrsScheduleTest, DueDaysFollowRetentionAndCap) {
    const auto& c = GetParam();
    ReviewSettings settings;
    settings.retention = c.retention;
    settings.maximumInterval = c.maximumInterval;
    const ReviewScheduler scheduler(settings);
    ReviewState state;
    for (const DayAnswer& a : c.answers) {
        const std::string day = addDays("2026-05-20", a.day);
        state = scheduler.next(state, a.grade, day);
        EXPECT_EQ(state.lastDay, day);
        EXPECT_EQ(state.due, a.due) << "answer on day " << a.day;
        EXPECT_NEAR(scheduler.recall(state, state.lastDay), 1.0, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FsrsScheduleTest,
    ::testing::Values(
        // Stability 2.31, 13.8 and 47.5 days after right answers on days 0, 3 and 13.
        FsrsScheduleCase{"RightRun",
                         0.9,
                         365,
                         {{0, 3, "2026-05-22"}, {3, 3, "2026-06-06"}, {13, 3, "2026-07-19"}}},
        FsrsScheduleCase{"HigherRetentionComesSooner",
                         0.97,
                         365,
                         {{0, 3, "2026-05-21"}, {3, 3, "2026-05-26"}, {13, 3, "2026-06-13"}}},
        FsrsScheduleCase{"LowerRetentionLater",
                         0.7,
                         365,
                         {{0, 3, "2026-06-10"}, {3, 3, "2026-09-28"}, {13, 3, "2027-06-02"}}},
        FsrsScheduleCase{"CappedAtTheMaximum",
                         0.7,
                         10,
                         {{0, 3, "2026-05-30"}, {3, 3, "2026-06-02"}, {13, 3, "2026-06-12"}}},
        FsrsScheduleCase{"WrongIsDueTomorrow", 0.9, 365, {{0, 1, "2026-05-21"}}},
        FsrsScheduleCase{"SameDayAnswersUseTheShortTermRule",
                         0.9,
                         365,
                         {{0, 1, "2026-05-21"},
                          {0, 3, "2026-05-21"},
                          {0, 3, "2026-05-21"},
                          {1, 3, "2026-05-23"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FsrsScheduleTest, AClockSetBackCountsAsTheSameDay) {
    const ReviewScheduler scheduler;
    const ReviewState first = scheduler.next({}, kGradeRight, "2026-05-20");
    const ReviewState back = scheduler.next(first, kGradeRight, "2026-05-18");
    EXPECT_EQ(back.lastDay, "2026-05-20");
    EXPECT_DOUBLE_EQ(back.stability,
                     scheduler.model().next(first.memory(), 0, kGradeRight).stability);
    EXPECT_EQ(ReviewScheduler::elapsedDays("2026-05-20", "2026-05-18"), 0);
    EXPECT_EQ(scheduler.recall({}, "2026-05-20"), 0.0) << "never answered";
    EXPECT_NEAR(scheduler.recall(first, addDays("2026-05-20", 0)), 1.0, 1e-12);
    EXPECT_LT(scheduler.recall(first, "2026-06-20"), 0.9);
}

} // namespace
} // namespace tessaro::store
