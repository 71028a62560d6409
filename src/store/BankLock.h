#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tessaro::store {

/// Keeps one bank to one process: an exclusive advisory lock on "<bank>.lock" beside the bank,
/// held while the object lives. The lock file records the holder's process id so that a second
/// copy can say who has the bank. The descriptor is not inherited by programs started later
/// (a document handler, say), and the lock goes with the process if it dies.
class BankLock {
public:
    explicit BankLock(const std::filesystem::path& bank);
    ~BankLock();
    BankLock(const BankLock&) = delete;
    BankLock& operator=(const BankLock&) = delete;

    bool held() const { return m_fd >= 0; }
    /// True when another process holds the lock (rather than the lock file failing).
    bool heldElsewhere() const { return m_elsewhere; }
    /// When another process holds the bank: its process id, as it wrote it.
    std::optional<long> holder() const { return m_holder; }
    /// Why the lock is not held; empty when it is.
    const std::string& error() const { return m_error; }

    static std::filesystem::path lockFile(const std::filesystem::path& bank);

private:
    int m_fd = -1;
    bool m_elsewhere = false;
    std::optional<long> m_holder;
    std::string m_error;
};

} // namespace tessaro::store
