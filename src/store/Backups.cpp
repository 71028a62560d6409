#include "Backups.h"

#include "BankLock.h"
#include "Database.h"
#include "Schema.h"

#include <algorithm>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace tessaro::store::backups {

namespace {

constexpr std::string_view kPrefix = "bank-";
constexpr std::string_view kSuffix = ".sqlite";

bool isSnapshotName(const std::string& name) {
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

/// The local time a snapshot's name records, when it reads as one.
std::optional<Clock::TimePoint> takenAt(const fs::path& file) {
    std::tm local{};
    const std::string name = file.filename().string();
    if (std::sscanf(name.c_str(), "bank-%4d%2d%2d-%2d%2d%2d", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec) != 6)
        return std::nullopt;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == -1)
        return std::nullopt;
    return Clock::TimePoint::clock::from_time_t(time);
}

fs::path freeName(const fs::path& folder, const std::string& base) {
    fs::path file = folder / (base + std::string(kSuffix));
    for (int n = 2; fs::exists(file); ++n)
        file = folder / (base + "-" + std::to_string(n) + std::string(kSuffix));
    return file;
}

void prune(const fs::path& folder) {
    const auto snapshots = list(folder);
    std::error_code ignored;
    for (std::size_t i = kKept; i < snapshots.size(); ++i)
        fs::remove(snapshots[i], ignored);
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

Outcome take(Database& db, const fs::path& folder) {
    Outcome outcome;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = freeName(folder, std::string(kPrefix) + stamp(Clock::current().now()));
    const fs::path partial = file.string() + ".part";
    fs::remove(partial, ec);
    try {
        db.prepare("vacuum into ?").bind(1, partial.string()).run();
        fs::rename(partial, file);
    } catch (const std::exception& error) {
        fs::remove(partial, ec);
        outcome.error = error.what();
        return outcome;
    }
    prune(folder);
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

std::string restore(const fs::path& snapshot, const fs::path& bank) {
    try {
        Database db(snapshot.string(), Database::Mode::ReadOnly);
        if (std::string problem = schema::checkBank(db); !problem.empty())
            return snapshot.string() + ": " + problem;
    } catch (const DbError& error) {
        return error.what();
    }
    BankLock lock(bank);
    if (!lock.held())
        return lock.error();
    std::error_code ec;
    const fs::path partial = bank.string() + ".restoring";
    fs::copy_file(snapshot, partial, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return "cannot copy " + snapshot.string() + ": " + ec.message();
    // A write-ahead log left beside the bank belongs to the old contents; replayed over the
    // snapshot it would mix two states.
    for (const char* side : {"-wal", "-shm", "-journal"})
        fs::remove(bank.string() + side, ec);
    fs::rename(partial, bank, ec);
    if (ec) {
        fs::remove(partial, ec);
        return "cannot replace " + bank.string() + ": " + ec.message();
    }
    return {};
}

} // namespace tessaro::store::backups
