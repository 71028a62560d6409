#pragma once

#include "store/IsoDays.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessaro::planning {

/// A colour as red, green and blue 0..255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// What the countdown to the examination day shows: the heading, and the day number with its
/// colour and the "天" after it only while days remain.
struct CountdownDisplay {
    std::string heading;
    std::string number;
    bool numberShown = false;
    Rgb colour;
};

inline constexpr Rgb kCountdownGreen{100, 203, 37};
inline constexpr Rgb kCountdownRed{255, 0, 0};

using store::daysBetween;

/// The countdown for a number of days left; no days (no examination day set) shows no number.
CountdownDisplay countdownFor(std::optional<int> daysLeft);

} // namespace tessaro::planning
