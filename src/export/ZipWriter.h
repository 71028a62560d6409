#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::exporting {

/// One file of a zip archive; the data must stay alive until the archive is written.
struct ZipEntry {
    std::string name;
    std::string_view data;
    bool compress = true;
};

/// Writes a new zip archive with libzip. The file must not exist yet. Returns an empty text on
/// success, otherwise what went wrong; a failed archive leaves no file behind.
std::string writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

} // namespace tessaro::exporting
