#pragma once

#include <filesystem>
#include <string>

namespace tessaro::store::backups {

/// Snapshots are kept as one zstd frame with a checksum of its contents, read and written in
/// small pieces so that a bank of any size never sits in memory. Each returns an empty string
/// on success, otherwise what went wrong.

/// True when the file begins as a zstd frame does.
bool isCompressed(const std::filesystem::path& file);

/// Writes `from`, compressed, to `to` (created or emptied).
std::string compress(const std::filesystem::path& from, const std::filesystem::path& to);

/// Writes the contents of a compressed `from` to `to` (created or emptied); a frame that is cut
/// short, damaged or followed by anything else is refused.
std::string expand(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace tessaro::store::backups
