#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace tessaro::store {

class Database;

/// The whole check of a bank: the stamps, the version, every table and column the program uses,
/// and SQLite's integrity check, which reads every page and every index.
namespace integrity {

/// Empty when the bank is sound; otherwise what is wrong. Stops early, saying so, when the flag
/// is set.
std::string problemOf(Database& db, const std::atomic<bool>* stop = nullptr);

/// The same for a file, read through a read-only connection of its own; a file that is no
/// database at all is a problem too.
std::string problemOfFile(const std::filesystem::path& file,
                          const std::atomic<bool>* stop = nullptr);

/// What the check at start found.
struct Verdict {
    std::string bank;        ///< what is wrong with the bank; empty when it is sound
    std::string searchIndex; ///< what FTS5's own check finds in a sound bank's full-text index
};

/// Checks the bank on a thread of its own, so that it is checked whole at every start without
/// delaying the window (the program's connection may go on reading and writing: the write-ahead
/// log lets the check read the last commit meanwhile): problemOfFile, then, for a sound bank of
/// at most kIndexCheckLimit bytes, FTS5's own check of its full-text index. `done` is called on
/// that thread; it is not called when the check is stopped.
class BackgroundCheck {
public:
    /// The largest bank whose full-text index is checked (on a copy in memory).
    static constexpr std::uintmax_t kIndexCheckLimit = 256u * 1024 * 1024;

    BackgroundCheck(std::filesystem::path bank, std::function<void(const Verdict&)> done);
    /// Stops the check and waits for its thread.
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    bool finished() const { return m_finished.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

} // namespace integrity
} // namespace tessaro::store
