#pragma once

#include <filesystem>
#include <string>

namespace tessaro::testing {

/// The bank a snapshot holds, written to `to` (expanded when compressed); returns `to`.
std::filesystem::path bankOfSnapshot(const std::filesystem::path& snapshot,
                                     const std::filesystem::path& to);

/// Spoils the root page of a table or index in the bank a snapshot holds (spoilRootPage), and
/// writes the snapshot again in the form it had.
void spoilSnapshot(const std::filesystem::path& snapshot, const std::string& tableOrIndex);

} // namespace tessaro::testing
