#pragma once

#include "Clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaro::store {

class Database;

/// Snapshots of the learner's bank, taken by the program itself so that they hold every answer
/// (also those still in the write-ahead log) and never a half-written state.
namespace backups {

/// How many snapshots are kept; older ones are removed after each new one.
inline constexpr std::size_t kKept = 10;

/// $XDG_DATA_HOME/Tessaro/backups beside the learner's bank.
std::filesystem::path folderFor(const std::filesystem::path& dataDir);

/// The snapshots in a folder, newest first.
std::vector<std::filesystem::path> list(const std::filesystem::path& folder);

/// True when the folder holds no snapshot younger than a day.
bool due(const std::filesystem::path& folder, Clock::TimePoint now);

struct Outcome {
    std::filesystem::path file; ///< the snapshot written (empty on failure)
    std::string error;          ///< empty on success
};

/// Writes a consistent copy of an open bank into the folder, named after the local time, under
/// a temporary name first, then keeps the newest kKept.
Outcome take(Database& db, const std::filesystem::path& folder);

/// Same, for a bank file that may be in use by the program (read through its own connection).
Outcome takeOfFile(const std::filesystem::path& bank, const std::filesystem::path& folder);

/// Replaces a bank with a snapshot: refuses while another process holds the bank, checks that
/// the snapshot is a bank, removes the bank's write-ahead files, copies the snapshot under a
/// temporary name and renames it over the bank. Returns an error text, empty on success.
std::string restore(const std::filesystem::path& snapshot, const std::filesystem::path& bank);

} // namespace backups
} // namespace tessaro::store
