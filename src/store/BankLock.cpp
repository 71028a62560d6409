#include "BankLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace tessaro::store {

namespace {

std::optional<long> readHolder(int fd) {
    char buffer[32] = {};
    const ssize_t size = pread(fd, buffer, sizeof buffer - 1, 0);
    if (size <= 0)
        return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(buffer, &end, 10);
    return pid > 0 ? std::optional<long>(pid) : std::nullopt;
}

} // namespace

std::filesystem::path BankLock::lockFile(const std::filesystem::path& bank) {
    return bank.string() + ".lock";
}

BankLock::BankLock(const std::filesystem::path& bank) {
    const std::string path = lockFile(bank).string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = "cannot create the lock file " + path + ": " + std::strerror(errno);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        m_holder = readHolder(fd);
        m_elsewhere = reason == EWOULDBLOCK;
        close(fd);
        m_error = reason == EWOULDBLOCK
                      ? "the question bank is in use by another copy of the program"
                      : std::string("cannot lock the question bank: ") + std::strerror(reason);
        if (m_holder)
            m_error += " (process " + std::to_string(*m_holder) + ")";
        return;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock itself is what matters; a missing process id only makes the refusal vaguer.
    }
    m_fd = fd;
}

BankLock::~BankLock() {
    if (m_fd >= 0)
        close(m_fd);
}

} // namespace tessaro::store
