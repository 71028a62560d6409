#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace tessaro::ui {

/// Makes a value display (a label, a digit panel, a clock) read as its caption and what it
/// shows now, e.g. "得分：86分". The accessible name follows every change of the display, so a
/// screen reader never hears the caption without the value.
void nameWithValue(QWidget& display, const QString& caption);

/// Names a drop-down by its caption; its current entry is its value (screen readers on Linux
/// would otherwise read the entry as its name).
void nameDropDown(QComboBox& box, const QString& caption);

/// Tells screen readers that a display changed; with moveFocus the keyboard focus goes to it so
/// that it is read at once (the display becomes a Tab stop).
void announce(QWidget& display, bool moveFocus = false);

/// Whether a modal window keeps a click from reaching the widget's window.
bool blockedByModal(const QWidget& widget);

/// Installs the program's accessibility interfaces once: value displays, drop-downs named by
/// their caption, and buttons whose accessible actions do what a click does and nothing while
/// a modal window is open over them. The helpers above install them as well.
void installAccessibility();

} // namespace tessaro::ui
