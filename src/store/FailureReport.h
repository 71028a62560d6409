#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessaro::store {

/// What the learner reads about a failure whose technical text is `detail` (a SQLite or file
/// error): one Chinese sentence naming the cause where it is known. Never English.
std::string learnerMessage(std::string_view detail);

/// The program's log file: $XDG_STATE_HOME/tessaro/tessaro.log, by default
/// ~/.local/state/tessaro/tessaro.log.
std::filesystem::path logFile();

/// Appends one line (UTC time, where it happened, the technical detail) to the log file.
/// Never throws: a log that cannot be written is skipped.
void logFailure(std::string_view where, std::string_view detail);

} // namespace tessaro::store
