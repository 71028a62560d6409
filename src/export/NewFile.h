#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tessaro::exporting {

/// Where a saved file went, or why it could not be saved.
struct SaveResult {
    std::filesystem::path file;
    std::string error;

    bool ok() const { return error.empty(); }
};

/// Saves a new file without ever replacing one: it is written completely under a hidden
/// temporary name in the target folder and then takes the first free name of "stem.ext",
/// "stem (2).ext", "stem (3).ext", …; a failed write leaves nothing behind.
class NewFile {
public:
    /// Writes the whole file at the path it is given (which does not exist yet) and returns an
    /// empty text, or what went wrong.
    using Writer = std::function<std::string(const std::filesystem::path&)>;

    static SaveResult save(const std::filesystem::path& folder, std::string_view stem,
                           std::string_view extension, const Writer& write);

    /// A file name stem made from a title: characters that file systems refuse become "_",
    /// blanks and dots at the ends go, long titles are shortened; "试卷" when nothing is left.
    static std::string stemFor(std::string_view title);

private:
    static std::string publish(const std::filesystem::path& temporary,
                               const std::filesystem::path& folder, std::string_view stem,
                               std::string_view extension, std::filesystem::path& published);
};

} // namespace tessaro::exporting
