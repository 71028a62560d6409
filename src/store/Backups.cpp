#include "Backups.h"

#include "BackupsCompression.h"
#include "BackupsThinning.h"
#include "BankIntegrity.h"
#include "BankLock.h"
#include "BankRecovery.h"
#include "Database.h"
#include "Schema.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tessaro::store::backups {

namespace {

constexpr std::string_view kPrefix = "bank-";
constexpr std::string_view kSuffix = ".sqlite";
constexpr std::string_view kCompressed = ".zst";
constexpr std::string_view kPart = ".part";
constexpr std::string_view kKeptInfix = ".before-restore-";
// The files SQLite may keep beside a database.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

bool isSnapshotName(std::string name) {
    if (name.ends_with(kCompressed))
        name.resize(name.size() - kCompressed.size());
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
           name.ends_with(kSuffix);
}

std::string stamp(Clock::TimePoint when) {
    const std::time_t time = Clock::TimePoint::clock::to_time_t(when);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string plus(const fs::path& file, std::string_view tail) {
    return file.string() + std::string(tail);
}

/// True when the name or any file SQLite or a copy in progress would put beside it exists.
bool taken(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec) || fs::exists(plus(file, kPart), ec))
        return true;
    return std::any_of(std::begin(kSideFiles), std::end(kSideFiles),
                       [&](const char* side) { return fs::exists(plus(file, side), ec); });
}

/// A free name for a compressed snapshot, its uncompressed form free too.
fs::path freeName(const fs::path& folder, const std::string& base) {
    const auto name = [&](const std::string& tail) {
        return folder / (base + tail + std::string(kSuffix));
    };
    fs::path plain = name("");
    for (int n = 2; taken(plain) || taken(plus(plain, kCompressed)); ++n)
        plain = name("-" + std::to_string(n));
    return plus(plain, kCompressed);
}

void removeWithSideFiles(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    for (const char* side : kSideFiles)
        fs::remove(plus(file, side), ignored);
}

/// Writes the file's data to the disk.
bool syncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void syncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

/// A partial copy being written: created empty and held under an exclusive advisory lock for as
/// long as the object lives, so that removeLeftovers() leaves it alone.
class PartFile {
public:
    explicit PartFile(const fs::path& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~PartFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool held() const { return m_fd >= 0; }
    bool sync() const { return ::fsync(m_fd) == 0; }

private:
    int m_fd = -1;
};

/// True when no other open file holds the partial copy's lock: nobody is writing it.
bool abandoned(const fs::path& part) {
    const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

/// Thins the folder after a snapshot; `sound` tells whether a snapshot passes the whole check.
void prune(const fs::path& folder, const std::function<bool(const fs::path&)>& sound) {
    std::error_code ignored;
    for (const auto& file : thinnedOut(list(folder), Clock::current().now(), sound))
        fs::remove(file, ignored);
    removeLeftovers(folder);
}

std::string copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return {};
}

/// The bank a snapshot holds, written to `to`.
std::string expandSnapshot(const fs::path& snapshot, const fs::path& to) {
    return isCompressed(snapshot) ? expand(snapshot, to) : copyFile(snapshot, to);
}

/// Writes `to` through "<to>.part" with `write`, puts it on the disk and renames it to `to`.
std::string writeSynced(const fs::path& to,
                        const std::function<std::string(const fs::path&)>& write) {
    std::error_code ec;
    const fs::path part = plus(to, kPart);
    if (std::string error = write(part); !error.empty()) {
        fs::remove(part, ec);
        return error;
    }
    if (!syncFile(part)) {
        fs::remove(part, ec);
        return "cannot write " + part.string() + " to the disk";
    }
    fs::rename(part, to, ec);
    if (ec) {
        fs::remove(part, ec);
        return "cannot rename " + part.string() + ": " + ec.message();
    }
    return {};
}

std::string copySynced(const fs::path& from, const fs::path& to) {
    return writeSynced(to, [&](const fs::path& part) { return copyFile(from, part); });
}

/// Copies the bank with its journal or write-ahead log, if any, to `kept`: the side files
/// first, the bank last, so that a kept bank is whole once its name exists.
std::string keep(const fs::path& bank, const fs::path& kept) {
    std::error_code ec;
    for (const char* side : {"-journal", "-wal"}) {
        const fs::path file = plus(bank, side);
        if (fs::file_size(file, ec) > 0 && !ec)
            if (std::string error = copySynced(file, plus(kept, side)); !error.empty())
                return error;
    }
    if (std::string error = copySynced(bank, kept); !error.empty())
        return error;
    syncFolder(kept.parent_path());
    return {};
}

} // namespace

fs::path folderFor(const fs::path& dataDir) {
    return dataDir / "backups";
}

std::vector<fs::path> list(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && isSnapshotName(entry.path().filename().string()))
            out.push_back(entry.path());
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() > b.filename().string();
    });
    return out;
}

bool due(const fs::path& folder, Clock::TimePoint now) {
    for (const auto& file : list(folder))
        if (const auto when = takenAt(file))
            return now - *when >= std::chrono::hours(24);
    return true;
}

std::string problemOfSnapshot(const fs::path& snapshot) {
    if (!isCompressed(snapshot))
        return integrity::problemOfFile(snapshot);
    const fs::path expanded = plus(snapshot, ".checking" + std::string(kPart));
    PartFile part(expanded);
    if (!part.held())
        return "cannot create " + expanded.string();
    std::string problem = expand(snapshot, expanded);
    if (problem.empty())
        problem = integrity::problemOfFile(expanded);
    removeWithSideFiles(expanded);
    return problem;
}

fs::path newestSound(const fs::path& folder) {
    for (const auto& file : list(folder))
        if (problemOfSnapshot(file).empty())
            return file;
    return {};
}

Outcome take(Database& db, const fs::path& folder) {
    Outcome outcome;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = freeName(folder, std::string(kPrefix) + stamp(Clock::current().now()));
    // The copy SQLite writes, then the compressed file: both partial until renamed, and each
    // held so that no other snapshot's clean-up takes it for a leftover.
    const fs::path copy = plus(fs::path(file).replace_extension(), kPart);
    const fs::path partial = plus(file, kPart);
    PartFile copyPart(copy);
    {
        PartFile part(partial);
        if (!copyPart.held() || !part.held()) {
            outcome.error = "cannot create " + (copyPart.held() ? partial : copy).string();
            if (copyPart.held())
                removeWithSideFiles(copy);
            if (part.held())
                removeWithSideFiles(partial);
            return outcome;
        }
        try {
            db.prepare("vacuum into ?").bind(1, copy.string()).run();
            if (std::string error = compress(copy, partial); !error.empty())
                throw DbError(error);
            if (!part.sync())
                throw DbError("cannot write " + partial.string() + " to the disk");
            fs::rename(partial, file);
            syncFolder(folder);
        } catch (const std::exception& error) {
            removeWithSideFiles(copy);
            removeWithSideFiles(partial);
            outcome.error = error.what();
            return outcome;
        }
    }
    // The copy just written stands for the new snapshot, saving its expansion.
    prune(folder, [&](const fs::path& snapshot) {
        return (snapshot == file ? integrity::problemOfFile(copy) : problemOfSnapshot(snapshot))
            .empty();
    });
    removeWithSideFiles(copy);
    outcome.file = file;
    return outcome;
}

Outcome takeOfFile(const fs::path& bank, const fs::path& folder) {
    try {
        Database db(bank.string(), Database::Mode::ReadOnly);
        if (std::string problem = schema::checkBank(db); !problem.empty())
            return {{}, bank.string() + ": " + problem};
        return take(db, folder);
    } catch (const DbError& error) {
        return {{}, error.what()};
    }
}

void removeLeftovers(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> parts, orphans;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kPrefix))
            continue;
        if (name.ends_with(kPart))
            parts.push_back(entry.path());
        for (const char* side : kSideFiles)
            if (name.ends_with(std::string(kPart) + side))
                orphans.push_back(entry.path());
    }
    for (const auto& part : parts)
        if (abandoned(part))
            removeWithSideFiles(part);
    // A journal whose partial copy is gone belongs to nobody.
    for (const auto& orphan : orphans) {
        const std::string name = orphan.string();
        const fs::path part = name.substr(0, name.rfind(kPart) + kPart.size());
        if (!fs::exists(part, ec))
            fs::remove(orphan, ec);
    }
}

void removeRestoreLeftovers(const fs::path& bank) {
    std::error_code ec;
    removeWithSideFiles(plus(bank, ".restoring"));
    fs::remove(plus(bank, ".restoring.part"), ec);
    const std::string keptPrefix = bank.filename().string() + std::string(kKeptInfix);
    std::vector<fs::path> leftovers;
    for (const auto& entry : fs::directory_iterator(bank.parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(keptPrefix))
            continue;
        // A half-made copy, or a side file of a kept bank that was never completed.
        bool half = false;
        if (name.ends_with(kPart)) {
            half = true;
            name.resize(name.size() - kPart.size());
        }
        for (const char* side : kSideFiles)
            if (name.ends_with(side))
                name.resize(name.size() - std::string_view(side).size());
        if (half || !fs::exists(bank.parent_path() / name, ec))
            leftovers.push_back(entry.path());
    }
    for (const auto& file : leftovers)
        fs::remove(file, ec);
}

fs::path keepName(const fs::path& bank) {
    const std::string base =
        bank.string() + std::string(kKeptInfix) + stamp(Clock::current().now());
    fs::path file = base;
    for (int n = 2; taken(file); ++n)
        file = base + "-" + std::to_string(n);
    return file;
}

RestoreOutcome restore(const fs::path& snapshot, const fs::path& bank, const fs::path& keepAs) {
    RestoreOutcome outcome;
    std::error_code ec;
    if (!fs::is_regular_file(snapshot, ec)) {
        outcome.error = "no snapshot at " + snapshot.string();
        return outcome;
    }
    BankLock lock(bank);
    if (!lock.held()) {
        outcome.error = lock.error();
        return outcome;
    }
    // What is checked is the very copy that will be renamed over the bank.
    const fs::path partial = plus(bank, ".restoring");
    removeWithSideFiles(partial);
    if (std::string error = writeSynced(
            partial, [&](const fs::path& part) { return expandSnapshot(snapshot, part); });
        !error.empty()) {
        outcome.error = error;
        return outcome;
    }
    if (std::string problem = integrity::problemOfFile(partial); !problem.empty()) {
        removeWithSideFiles(partial);
        outcome.error = snapshot.string() + ": " + problem;
        return outcome;
    }
    if (fs::exists(bank, ec)) {
        // Every commit goes into the bank file; when that cannot be done (a damaged bank, say),
        // its journal or log is kept with it instead.
        recovery::fold(bank);
        const fs::path kept = keepAs.empty() ? keepName(bank) : keepAs;
        if (std::string error = keep(bank, kept); !error.empty()) {
            removeWithSideFiles(partial);
            outcome.error = "cannot keep the bank it replaces: " + error;
            return outcome;
        }
        outcome.kept = kept;
    }
    // A journal or log left beside the bank belongs to the old contents (kept above); replayed
    // over the snapshot it would mix two states.
    for (const char* side : kSideFiles)
        fs::remove(plus(bank, side), ec);
    fs::rename(partial, bank, ec);
    if (ec) {
        outcome.error = "cannot replace " + bank.string() + ": " + ec.message();
        removeWithSideFiles(partial);
        return outcome;
    }
    syncFolder(bank.parent_path());
    return outcome;
}

} // namespace tessaro::store::backups
