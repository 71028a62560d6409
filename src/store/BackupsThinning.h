#pragma once

#include "Clock.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tessaro::store::backups {

/// Every snapshot of the last week is kept, then one a week until five weeks old.
inline constexpr std::chrono::hours kEveryOneKept{24 * 7};
inline constexpr std::chrono::hours kWeeklyKept{24 * 7 * 5};

/// The local time a snapshot's name records ("bank-YYYYMMDD-HHMMSS..."), when it reads as one.
std::optional<Clock::TimePoint> takenAt(const std::filesystem::path& snapshot);

/// The snapshots (newest first) that thinning removes at `now`. Past the first week each week
/// of age keeps its oldest snapshot, which walks on to the next week in turn; none is kept past
/// five weeks. Kept always: the newest, any whose name tells no time or a time after `now` (the
/// clock went back), and, when no other kept one passes `sound`, the newest one that does.
/// `sound` is asked only when something would be removed.
std::vector<std::filesystem::path>
thinnedOut(const std::vector<std::filesystem::path>& newestFirst, Clock::TimePoint now,
           const std::function<bool(const std::filesystem::path&)>& sound);

} // namespace tessaro::store::backups
