// Which snapshots a folder keeps after a new one: every one of the last week, then one a week
// of age until five weeks, never the newest nor the last sound one.
#include "store/BackupsThinning.h"

#include <gtest/gtest.h>
#include <set>

namespace tessaro::store::backups {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* what;
    std::vector<std::string> newestFirst; ///< stamps "YYYYMMDD-HH", or whole names
    std::vector<std::string> kept;
    std::set<std::string> unsound = {};
};

fs::path named(const std::string& stamp) {
    if (stamp.starts_with("bank"))
        return stamp;
    return "bank-" + stamp + "0000.sqlite.zst";
}

std::vector<fs::path> paths(const std::vector<std::string>& stamps) {
    std::vector<fs::path> out;
    for (const auto& stamp : stamps)
        out.push_back(named(stamp));
    return out;
}

// Thinned at 2026-05-18 09:00, local time.
const Case kCases[] = {
    {"a week of daily snapshots is kept whole",
     {"20260518-08", "20260517-08", "20260516-08", "20260515-08", "20260514-08", "20260513-08",
      "20260512-08", "20260511-10"},
     {"20260518-08", "20260517-08", "20260516-08", "20260515-08", "20260514-08", "20260513-08",
      "20260512-08", "20260511-10"}},
    {"past the first week each week of age keeps its oldest, none past five weeks",
     {"20260518-08", "20260511-10", "20260511-08", "20260510-08", "20260505-08", "20260504-08",
      "20260420-08", "20260413-10", "20260413-08", "20260301-08"},
     {"20260518-08", "20260511-10", "20260505-08", "20260504-08", "20260413-10"}},
    {"several on one day, then a gap of a fortnight",
     {"20260518-08", "20260518-07", "20260518-06", "20260501-20", "20260501-12", "20260501-08"},
     {"20260518-08", "20260518-07", "20260518-06", "20260501-08"}},
    {"the newest is kept however old", {"20260301-08", "20260201-08"}, {"20260301-08"}},
    {"after the clock went back, snapshots from the future are kept",
     {"20270601-08", "20270520-08", "20260520-08", "20260410-08"},
     {"20270601-08", "20270520-08", "20260520-08"}},
    {"names that tell no time are kept, uncompressed old ones thinned alike",
     {"20260518-08", "bank-copy.sqlite", "bank-20260410-080000.sqlite",
      "bank-20260505-080000.sqlite"},
     {"20260518-08", "bank-copy.sqlite", "bank-20260505-080000.sqlite"}},
    {"when no kept one is sound, the newest sound one is kept too",
     {"20260518-08", "20260510-08", "20260505-08", "20260401-08"},
     {"20260518-08", "20260510-08", "20260505-08"},
     {"20260518-08", "20260505-08"}},
    {"a sound one kept lets the others go",
     {"20260518-08", "20260510-08", "20260505-08", "20260401-08"},
     {"20260518-08", "20260505-08"},
     {"20260518-08"}},
    {"nothing sound anywhere: thinned as ever",
     {"20260518-08", "20260510-08", "20260505-08"},
     {"20260518-08", "20260505-08"},
     {"20260518-08", "20260510-08", "20260505-08"}},
};

class BackupsThinningTest : public ::testing::TestWithParam<Case> {};

TEST_P(BackupsThinningTest, KeepsWhatTheRuleSays) {
    const Case& c = GetParam();
    const ManualClock clock = ManualClock::atLocalDate(2026, 5, 18, 9);
    std::set<fs::path> unsound;
    for (const auto& stamp : c.unsound)
        unsound.insert(named(stamp));
    const auto all = paths(c.newestFirst);
    const auto removed = thinnedOut(
        all, clock.now(), [&](const fs::path& snapshot) { return !unsound.contains(snapshot); });
    std::vector<fs::path> kept;
    for (const auto& snapshot : all)
        if (std::find(removed.begin(), removed.end(), snapshot) == removed.end())
            kept.push_back(snapshot);
    EXPECT_EQ(kept, paths(c.kept)) << c.what;
    EXPECT_EQ(kept.size() + removed.size(), all.size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupsThinningTest, ::testing::ValuesIn(kCases));

TEST(BackupsThinning, AsksWhetherSnapshotsAreSoundOnlyWhenSomethingWouldGo) {
    const ManualClock clock = ManualClock::atLocalDate(2026, 5, 18, 9);
    int asked = 0;
    const auto counting = [&](const fs::path&) { return ++asked, true; };
    EXPECT_TRUE(thinnedOut(paths({"20260518-08", "20260514-08"}), clock.now(), counting).empty());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(thinnedOut(paths({"20260518-08", "20260301-08"}), clock.now(), counting).size(), 1u);
    EXPECT_EQ(asked, 1);
}

TEST(BackupsThinning, DailySnapshotsSettleToAWeekAndFourWeeklyOnes) {
    ManualClock clock = ManualClock::atLocalDate(2026, 1, 1, 9);
    std::vector<fs::path> folder; // newest first
    const auto always = [](const fs::path&) { return true; };
    for (int day = 0; day < 90; ++day) {
        const std::time_t time = std::chrono::system_clock::to_time_t(clock.now());
        std::tm local{};
        localtime_r(&time, &local);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H", &local);
        folder.insert(folder.begin(), named(stamp));
        for (const auto& gone : thinnedOut(folder, clock.now(), always))
            std::erase(folder, gone);
        clock.advance(std::chrono::hours(24));
    }
    // Seven days of age 0-6, then one in each of the weeks of age 1-4.
    EXPECT_EQ(folder.size(), 11u);
    clock.advance(-std::chrono::hours(24));
    std::set<long> weeks;
    for (std::size_t i = 7; i < folder.size(); ++i)
        weeks.insert((clock.now() - *takenAt(folder[i])) / std::chrono::hours(24 * 7));
    EXPECT_EQ(weeks, (std::set<long>{1, 2, 3, 4}));
}

} // namespace
} // namespace tessaro::store::backups
