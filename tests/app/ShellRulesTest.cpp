/*
 * Checks the shell's screen and volume rules against tables of cases. It covers which layout class
 * a screen size gets, whether a screen is big enough at all, and how a volume level is clamped and
 * then turned into a wave-out value and a gain.
 */
#include "app/core/ShellRules.h"

#include <gtest/gtest.h>

namespace tessaro::app {
namespace {

struct ScreenCase {
    int width, height;
    ui::ScreenMode mode;
};

class ScreenModeTest : public ::testing::TestWithParam<ScreenCase> {};

// Each table row must map to its expected class. In these rows, a screen narrower than 1024 or
// lower than 768 gets the compact class even when its other side is large, as with 1024 by 600 and
// 800 by 1280.
TEST_P(ScreenModeTest, ChoosesTheLayoutClass) {
    const auto& c = GetParam();
    EXPECT_EQ(screenModeFor(c.width, c.height), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenModeTest,
                         ::testing::Values(ScreenCase{1280, 1024, ui::ScreenMode::Full1024},
                                           ScreenCase{1024, 768, ui::ScreenMode::Full1024},
                                           ScreenCase{800, 600, ui::ScreenMode::Compact800},
                                           ScreenCase{1024, 600, ui::ScreenMode::Compact800},
                                           ScreenCase{800, 1280, ui::ScreenMode::Compact800},
                                           ScreenCase{1920, 1080, ui::ScreenMode::Full1024},
                                           ScreenCase{819, 614, ui::ScreenMode::Compact800},
                                           ScreenCase{1536, 864, ui::ScreenMode::Full1024}));

// Reuses the same table, because every size there, compact or full, is at least 800 by 600 and so
// must have room.
TEST_P(ScreenModeTest, RoomForTheWindowsAtLeast800By600) {
    const auto& c = GetParam();
    EXPECT_TRUE(screenHasRoom(c.width, c.height));
}

TEST(ScreenRoomTest, TooSmallScreensHaveNoRoom) {
    EXPECT_FALSE(screenHasRoom(683, 512)); // 1024 x 768 with fonts at 144 dpi
    EXPECT_FALSE(screenHasRoom(799, 600));
    EXPECT_FALSE(screenHasRoom(1024, 599));
    // The bound is inclusive: 800 by 600 itself passes, while one pixel less on either side fails.
    EXPECT_TRUE(screenHasRoom(800, 600));
}

struct VolumeCase {
    int level;
    int applied;
    std::uint32_t value;
};

class VolumeTableTest : public ::testing::TestWithParam<VolumeCase> {};

// Levels below 1 clamp to 1 and levels above 16 clamp to 16. The gain is the clamped level's step
// out of 15, so level 12 gives 11 × 0x1111 / 0xFFFF = 11/15.
TEST_P(VolumeTableTest, ClampsAndMapsTheLevel) {
    const auto& c = GetParam();
    EXPECT_EQ(clampVolumeLevel(c.level), c.applied);
    EXPECT_EQ(waveVolumeValue(c.level), c.value);
    EXPECT_DOUBLE_EQ(volumeGain(c.level), (c.applied - 1) * 0x1111 / double(0xFFFF));
}

// The expected wave values repeat the same 16-bit step in both halves. Level 2 gives 0x1111 per
// half and level 12 gives 0xBBBB per half, while level 1 and every level clamped to it give 0.
INSTANTIATE_TEST_SUITE_P(Levels, VolumeTableTest,
                         ::testing::Values(VolumeCase{-3, 1, 0}, VolumeCase{0, 1, 0},
                                           VolumeCase{1, 1, 0}, VolumeCase{2, 2, 0x11111111u},
                                           VolumeCase{12, 12, 0xBBBBBBBBu},
                                           VolumeCase{16, 16, 0xFFFFFFFFu},
                                           VolumeCase{20, 16, 0xFFFFFFFFu}));

TEST(VolumeTableTest, FullLevelIsFullGainAndLevelOneIsSilent) {
    EXPECT_DOUBLE_EQ(volumeGain(16), 1.0);
    EXPECT_DOUBLE_EQ(volumeGain(1), 0.0);
}

} // namespace
} // namespace tessaro::app
