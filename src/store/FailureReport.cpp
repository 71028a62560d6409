#include "FailureReport.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

namespace tessaro::store {

namespace {

struct KnownCause {
    std::string_view marker; ///< part of SQLite's or the file system's message
    std::string_view text;
};

constexpr std::array<KnownCause, 8> kCauses{{
    {"malformed", "题库文件已损坏，请用备份恢复题库。"},
    {"not a database", "题库文件已损坏，请用备份恢复题库。"},
    {"disk is full", "磁盘空间不足，操作没有完成；请腾出空间后再试。"},
    {"No space left", "磁盘空间不足，操作没有完成；请腾出空间后再试。"},
    {"readonly", "题库文件不能写入，操作没有完成；请检查文件的权限。"},
    {"Permission denied", "没有访问文件的权限，操作没有完成。"},
    {"locked", "题库正被其他程序使用，操作没有完成；请稍后再试。"},
    {"busy", "题库正被其他程序使用，操作没有完成；请稍后再试。"},
}};

std::filesystem::path stateFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return state;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "state";
}

} // namespace

std::string learnerMessage(std::string_view detail) {
    for (const KnownCause& cause : kCauses)
        if (detail.find(cause.marker) != std::string_view::npos)
            return std::string(cause.text);
    return "读写题库时出现错误，操作没有完成。详细信息已记入日志文件。";
}

std::filesystem::path logFile() {
    return stateFolder() / "tessaro" / "tessaro.log";
}

void logFailure(std::string_view where, std::string_view detail) {
    try {
        const std::filesystem::path file = logFile();
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        std::ofstream out(file, std::ios::app);
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%FT%TZ", &utc);
        out << stamp << ' ' << where << ": " << detail << '\n';
    } catch (...) {
        // Nothing more can be done about a log that cannot be written.
    }
}

} // namespace tessaro::store
