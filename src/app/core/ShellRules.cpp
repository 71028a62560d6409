#include "ShellRules.h"

#include <algorithm>

namespace tessaro::app {

ui::ScreenMode screenModeFor(int width, int height) {
    // A screen smaller than 1024 × 768 in logical pixels (800 × 600, or 1024 × 768 at 120 dpi)
    // takes the small layout, so the windows fit with larger fonts too.
    return width < 1024 || height < 768 ? ui::ScreenMode::Compact800 : ui::ScreenMode::Full1024;
}

bool screenHasRoom(int width, int height) {
    return width >= 800 && height >= 600;
}

int clampVolumeLevel(int level) {
    return std::clamp(level, 1, 16);
}

std::uint32_t waveVolumeValue(int level) {
    return static_cast<std::uint32_t>(clampVolumeLevel(level) - 1) * 0x11111111u;
}

double volumeGain(int level) {
    return static_cast<double>((clampVolumeLevel(level) - 1) * 0x1111) / 0xFFFF;
}

} // namespace tessaro::app
