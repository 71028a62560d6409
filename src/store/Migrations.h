#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class Database;

/// The steps that carry a bank from one layout version to the next (PRAGMA user_version). A
/// bank made by an earlier version of the program is raised to schema::kVersion when it is
/// opened; a new bank is made at version 1 and raised the same way, so that both end alike.
namespace migrations {

struct Step {
    int from = 0;             ///< the version the step starts from; it ends at from + 1
    std::string_view purpose; ///< what the step adds, for messages
    void (*apply)(Database&); ///< runs inside the step's transaction
};

/// Every step, in order: steps()[i].from == i + 1.
const std::vector<Step>& steps();

/// Applies the steps from the bank's version up to `target`, each in a transaction of its own
/// that also stamps the version it reaches. Throws DbError when a step fails; the bank then
/// stays at the last version reached.
void raise(Database& db, int target);

struct Outcome {
    int from = 0;                 ///< the version the bank had
    int to = 0;                   ///< the version it has now
    std::filesystem::path backup; ///< the snapshot taken first (empty when none was needed)
    std::string error;            ///< empty on success
};

/// Brings an open bank of an earlier version up to schema::kVersion: first a snapshot into
/// the backup folder, then the steps. Without a snapshot nothing is changed; when a step fails
/// its changes are rolled back and the error says which step.
Outcome upgradeBank(Database& db, const std::filesystem::path& backupFolder);

} // namespace migrations
} // namespace tessaro::store
