#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace tessaro::question::ui {

/// The answer key a key press stands for in a question window: 'A' to 'F' for the options,
/// kEnterKey, kBackspaceKey; 0 for any other key.
char answerKey(const QKeyEvent& event);

/// +1 for the next question (PgDn, Ctrl+→), -1 for the previous one (PgUp, Ctrl+←), 0 otherwise.
int stepKey(const QKeyEvent& event);

/// The same keys as shortcuts of the window, so that they page through the questions even
/// while the question text, which would scroll with them, has the keyboard focus. step
/// receives +1 or -1.
void addStepShortcuts(QWidget& window, std::function<void(int)> step);

} // namespace tessaro::question::ui
