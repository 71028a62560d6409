#pragma once

#include "ui/AppContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro::app {

/// The layout class of a screen: "800" when it is narrower than 1024 or lower than 768 logical
/// pixels (800 × 600, or 1024 × 768 with fonts at 120 dpi), else "1024".
ui::ScreenMode screenModeFor(int width, int height);

/// Whether the windows fit a screen of this many logical pixels: at least 800 × 600. A
/// 1024 × 768 screen with fonts at 144 dpi (683 × 512) has too little room.
bool screenHasRoom(int width, int height);

/// A volume level limited to 1 (silent) .. 16 (full).
int clampVolumeLevel(int level);

/// The output volume of a level: both stereo channels at (level - 1) × 0x1111 out of 0xFFFF,
/// packed as the two 16-bit halves of one value.
std::uint32_t waveVolumeValue(int level);

/// The same volume as a gain factor 0.0 .. 1.0 of full output.
double volumeGain(int level);

} // namespace tessaro::app
