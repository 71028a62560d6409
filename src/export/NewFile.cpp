#include "NewFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace tessaro::exporting {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxStemBytes = 180; // names stay below 255 bytes with suffixes
constexpr int kMaxNumber = 9999;

bool refused(unsigned char c) {
    return c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr;
}

std::string cutAtCharacter(std::string text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

std::string trimEnds(const std::string& text) {
    const auto first = text.find_first_not_of(" .");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" .") - first + 1);
}

std::string randomSuffix() {
    std::random_device device;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08x", device());
    return buffer;
}

std::string candidateName(std::string_view stem, int number, std::string_view extension) {
    std::string name(stem);
    if (number > 1)
        name += " (" + std::to_string(number) + ")";
    return name + std::string(extension);
}

/// Moves a file to a name that must be free: 0, EEXIST when it is taken, or another errno.
int moveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // File systems without the flag: a hard link fails on a taken name just as well.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

std::string NewFile::stemFor(std::string_view title) {
    std::string stem;
    for (char c : title)
        stem += refused(static_cast<unsigned char>(c)) ? '_' : c;
    stem = trimEnds(cutAtCharacter(stem, kMaxStemBytes));
    return stem.empty() ? "试卷" : stem;
}

SaveResult NewFile::save(const fs::path& folder, std::string_view stem, std::string_view extension,
                         const Writer& write) {
    SaveResult result;
    const fs::path temporary = folder / ("." + std::string(stem) + "." + randomSuffix() + ".part");
    result.error = write(temporary);
    if (result.ok())
        result.error = publish(temporary, folder, stem, extension, result.file);
    if (!result.ok()) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        result.file.clear();
    }
    return result;
}

std::string NewFile::publish(const fs::path& temporary, const fs::path& folder,
                             std::string_view stem, std::string_view extension,
                             fs::path& published) {
    for (int number = 1; number <= kMaxNumber; ++number) {
        const fs::path target = folder / candidateName(stem, number, extension);
        const int error = moveWithoutReplacing(temporary, target);
        if (error == 0) {
            published = target;
            return {};
        }
        if (error != EEXIST)
            return target.string() + ": " + std::strerror(error);
    }
    return "no free file name for " + std::string(stem);
}

} // namespace tessaro::exporting
