#pragma once

// What the window tests share: finding controls by objectName, pressing them, acting on the
// next modal window, and answering the program's message windows.

#include "ui/MessageDialog.h"
#include "ui/SystemMessage.h"

#include <QModelIndexList>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace tessaro::testing {

/// The window's control of that objectName; a missing one ends the test run, naming it.
template <typename T = QWidget> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s in %s", name, qPrintable(window.objectName()));
    return found;
}

/// The rows of a view's model in reading order (each row's first column), children after their
/// parent whether expanded or not.
QModelIndexList rowsInOrder(const QAbstractItemModel& model);

/// The text of a row's cell in that column.
QString cellText(const QModelIndex& row, int column);

/// Clicks the button of that objectName; the test fails when it is disabled (or, with
/// mustBeVisible, hidden).
void click(QWidget& window, const char* name, bool mustBeVisible = false);

/// Picks the entry of that text in the window's combo box of that objectName with the arrow
/// keys, as a person at the keyboard would; the test fails when there is no such entry.
void choose(QWidget& window, const char* name, const QString& text);

/// Runs a step on the next modal window once its modal loop runs. With closeAfter the window
/// is closed afterwards, as a person would, unless the step closed it.
void onNextModal(std::function<void(QWidget&)> step, bool closeAfter = true);

/// Answers the program's message windows while it lives, in place of a person: message dialogs
/// (ShowMsgDlg) and Qt's message boxes go to the handlers. Both hooks go with it.
class MessageHooks {
public:
    MessageHooks(tessaro::ui::MsgDlgHook dialog, ui::SystemMessageHook system);
    /// Collects the text of every message; dialogs are answered with button 1, message boxes
    /// with OK.
    explicit MessageHooks(QStringList& texts);
    ~MessageHooks();
    MessageHooks(const MessageHooks&) = delete;
    MessageHooks& operator=(const MessageHooks&) = delete;
};

} // namespace tessaro::testing
