#pragma once

#include <filesystem>
#include <string>

namespace tessaro::store {

/// What an interrupted write leaves beside a bank file, and bringing it back into the file. A
/// killed program in the rollback-journal mode (the first opening of a bank, a migration) leaves
/// a hot journal that must be rolled back before the bank can be read; a killed program in the
/// write-ahead mode leaves its last commits in the log. A connection that may not write can do
/// neither, so the tools settle a bank before they read it.
namespace recovery {

/// True when a journal or a write-ahead log lies beside the bank.
bool leftBehind(const std::filesystem::path& bank);

/// Rolls back a hot journal and folds the write-ahead log into the bank, so that the bank file
/// alone holds every commit (a log that another connection still reads stays beside it). The
/// caller holds the bank's lock. Returns an error text when the bank could not be opened to do
/// so; empty otherwise (also when there was nothing to do).
std::string fold(const std::filesystem::path& bank);

/// fold() for a bank nobody may be using: takes the bank's lock first. While a copy of the
/// program has the bank open there is nothing to recover (it did so when it opened the bank),
/// and nothing is done. When the lock cannot be taken or the bank cannot be written, the error
/// says what to do.
std::string settle(const std::filesystem::path& bank);

} // namespace recovery
} // namespace tessaro::store
