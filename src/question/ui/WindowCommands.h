#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tessaro::question {
struct Notice;
}

namespace tessaro::question::ui {

/// "桌面": minimises every window of the program so that the desktop shows.
void showDesktop();

/// Shows a session's message through the program's message dialog.
void showNotice(const Notice& notice);

/// "解析": the explanation of the question on screen, read-only, over the window.
void openExplanation(QWidget* parent, const std::optional<std::vector<std::uint8_t>>& field);

/// "笔记": the learner's note on the question on screen; save receives the text as the window
/// closes.
void openNote(QWidget* parent, const std::string& note,
              std::function<void(const std::string&)> save);

/// Runs a command of a window; a failure ends the command with the error dialog (in Chinese,
/// the detail in the log file) and leaves the window open.
template <typename F> void guarded(F&& command);
void reportFailure(const std::exception& error);

template <typename F> void guarded(F&& command) {
    try {
        command();
    } catch (const std::exception& error) {
        reportFailure(error);
    }
}

} // namespace tessaro::question::ui
