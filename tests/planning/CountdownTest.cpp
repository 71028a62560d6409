#include "planning/Countdown.h"

#include <gtest/gtest.h>

namespace tessaro::planning {
namespace {

struct CountdownCase {
    const char* name;
    std::optional<int> days;
    const char* heading;
    const char* number;
    bool shown;
    Rgb colour;
};

class CountdownTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTest, ShowsHeadingNumberAndColour) {
    const auto& c = GetParam();
    const auto display = countdownFor(c.days);
    EXPECT_EQ(display.heading, c.heading);
    EXPECT_EQ(display.numberShown, c.shown);
    if (c.shown) {
        EXPECT_EQ(display.number, c.number);
        EXPECT_EQ(display.colour, c.colour);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Days, CountdownTest,
    ::testing::Values(CountdownCase{"over", -1, "考试已结束！", "", false, {}},
                      CountdownCase{"today", 0, "祝考试成功！", "", false, {}},
                      CountdownCase{"one", 1, "距离考试还有", "1", true, kCountdownRed},
                      CountdownCase{"five", 5, "距离考试还有", "5", true, kCountdownRed},
                      CountdownCase{"seven", 7, "距离考试还有", "7", true, kCountdownRed},
                      CountdownCase{"eight", 8, "距离考试还有", "8", true, kCountdownGreen},
                      CountdownCase{"thirty", 30, "距离考试还有", "30", true, kCountdownGreen},
                      CountdownCase{"most", 999, "距离考试还有", "999", true, kCountdownGreen},
                      CountdownCase{"capped", 1200, "距离考试还有", "999", true, kCountdownGreen},
                      CountdownCase{"unset", std::nullopt, "尚未设定考试日期", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DaysBetweenTest, CountsWholeCalendarDays) {
    EXPECT_EQ(daysBetween("2026-05-20", "2026-05-20"), 0);
    EXPECT_EQ(daysBetween("2026-05-20", "2026-05-27"), 7);
    EXPECT_EQ(daysBetween("2026-12-31", "2027-01-01"), 1);
    EXPECT_EQ(daysBetween("2026-05-20", "2026-05-19"), -1);
    EXPECT_EQ(daysBetween("2024-02-28", "2024-03-01"), 2);
    EXPECT_EQ(daysBetween("2026-05-20", "2027-10-16 00:00:00"), 514);
}

TEST(DaysBetweenTest, TextThatIsNoDateGivesNothing) {
    for (const char* text : {"", "2026-13-01", "2026-02-30", "20260520", "2O26-05-20", "soon"})
        EXPECT_FALSE(daysBetween("2026-05-20", text)) << text;
}

} // namespace
} // namespace tessaro::planning
