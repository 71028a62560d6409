#include "BackupsThinning.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

namespace fs = std::filesystem;

namespace tessaro::store::backups {

std::optional<Clock::TimePoint> takenAt(const fs::path& snapshot) {
    std::tm local{};
    const std::string name = snapshot.filename().string();
    if (std::sscanf(name.c_str(), "bank-%4d%2d%2d-%2d%2d%2d", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec) != 6)
        return std::nullopt;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == -1)
        return std::nullopt;
    return Clock::TimePoint::clock::from_time_t(time);
}

namespace {

/// The week of age a snapshot falls in (0 for the first), or nothing when thinning keeps it
/// whatever its neighbours.
std::optional<long> weekOfAge(const fs::path& snapshot, Clock::TimePoint now) {
    const auto taken = takenAt(snapshot);
    if (!taken || *taken > now)
        return std::nullopt;
    const auto age = now - *taken;
    if (age < kEveryOneKept)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::hours>(age).count() / (24 * 7);
}

} // namespace

std::vector<fs::path> thinnedOut(const std::vector<fs::path>& newestFirst, Clock::TimePoint now,
                                 const std::function<bool(const fs::path&)>& sound) {
    std::vector<fs::path> kept, removed;
    std::map<long, std::size_t> oldestOfWeek; // week of age -> index in newestFirst
    for (std::size_t i = 1; i < newestFirst.size(); ++i)
        if (const auto week = weekOfAge(newestFirst[i], now))
            oldestOfWeek[*week] = i;
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        const auto week = i == 0 ? std::nullopt : weekOfAge(newestFirst[i], now);
        const bool keep =
            !week || (now - *takenAt(newestFirst[i]) < kWeeklyKept && oldestOfWeek[*week] == i);
        (keep ? kept : removed).push_back(newestFirst[i]);
    }
    if (removed.empty() || std::any_of(kept.begin(), kept.end(), sound))
        return removed;
    const auto rescued = std::find_if(removed.begin(), removed.end(), sound);
    if (rescued != removed.end())
        removed.erase(rescued);
    return removed;
}

} // namespace tessaro::store::backups
