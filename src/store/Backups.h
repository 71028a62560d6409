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

/// $XDG_DATA_HOME/Tessaro/backups beside the learner's bank.
std::filesystem::path folderFor(const std::filesystem::path& dataDir);

/// The snapshots in a folder, newest first: compressed ones ("bank-<local time>.sqlite.zst")
/// and those that earlier versions of the program left uncompressed ("bank-<local time>.sqlite").
std::vector<std::filesystem::path> list(const std::filesystem::path& folder);

/// True when the folder holds no snapshot younger than a day.
bool due(const std::filesystem::path& folder, Clock::TimePoint now);

/// What is wrong with the bank a snapshot holds (integrity::problemOfFile, on its expanded copy
/// beside it for a compressed one); empty when it is sound.
std::string problemOfSnapshot(const std::filesystem::path& snapshot);

/// The newest snapshot of the folder that passes the whole check (problemOfSnapshot); empty
/// when none does.
std::filesystem::path newestSound(const std::filesystem::path& folder);

struct Outcome {
    std::filesystem::path file; ///< the snapshot written (empty on failure)
    std::string error;          ///< empty on success
};

/// Writes a consistent copy of an open bank into the folder, named after the local time: copied
/// to a temporary file, compressed under a temporary name and renamed once complete. Then the
/// folder is thinned (thinnedOut).
Outcome take(Database& db, const std::filesystem::path& folder);

/// Same, for a bank file that may be in use by the program (read through its own connection).
Outcome takeOfFile(const std::filesystem::path& bank, const std::filesystem::path& folder);

/// Removes what killed or failed snapshots left in the folder: partial copies ("*.part") and
/// their journals, each as large as the bank. A partial copy that a snapshot is still writing
/// (in this process or another) is left alone.
void removeLeftovers(const std::filesystem::path& folder);

/// Removes what a killed restore left beside a bank: its copy of the snapshot and a half-made
/// copy of the bank it was replacing. The caller holds the bank's lock.
void removeRestoreLeftovers(const std::filesystem::path& bank);

/// A free name beside the bank for keeping the bank a restore replaces:
/// "<bank>.before-restore-<local time>".
std::filesystem::path keepName(const std::filesystem::path& bank);

struct RestoreOutcome {
    std::string error;          ///< empty on success
    std::filesystem::path kept; ///< where the replaced bank is kept (empty when there was none)
};

/// Replaces a bank with a snapshot. The snapshot is copied (or expanded) beside the bank and the
/// copy must pass the whole check (integrity::problemOfFile); the restore is refused while another
/// process holds the bank. Then the bank's write-ahead log is folded into it (or, when it cannot
/// be, every file of the bank is kept as it is), the bank is copied to `keepAs` (keepName()
/// when empty) with its journal or log, and only then are the bank's side files removed and
/// the checked copy renamed over the bank. A kill at any instant leaves every commit of the old
/// bank either in place or in the kept copy.
RestoreOutcome restore(const std::filesystem::path& snapshot, const std::filesystem::path& bank,
                       const std::filesystem::path& keepAs = {});

} // namespace backups
} // namespace tessaro::store
