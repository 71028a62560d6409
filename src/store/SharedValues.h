#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessaro::store {

/// The values one window hands to the next during a run. They live here, in one place, so that
/// every reader and writer can be found; windows read and write them through shared().
struct SharedValues {
    /// Folder holding pic/, sound/, htm/ and the shipped bank.
    std::filesystem::path AppDir;
    /// "800" or "1024": the layout class every window chooses its size by.
    std::string ScreenMode = "1024";
    /// Current paper kind 1..5; 0 until the main window shows.
    int PaperKind = 0;
    /// Per question type of the current paper kind: gauge timer interval (ms) and type code.
    std::vector<int> TypeTimes;
    std::vector<int> TypeIds;

    /// Gauge timer interval for a question type; 600 ms when the type has no row.
    int typeTimeFor(int typeCode) const;
};

SharedValues& shared();

} // namespace tessaro::store
