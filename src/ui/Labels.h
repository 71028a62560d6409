#pragma once

#include <QString>

class QLabel;
class QLCDNumber;
class QWidget;

namespace tessaro::ui {

/// A fixed caption beside the values of a window: 宋体 in ink.
QLabel* captionLabel(const QString& text, QWidget* parent, int pixelSize = 14, bool bold = false);

/// A named label the window fills in: bold 宋体 in the accent blue.
QLabel* valueLabel(const char* name, QWidget* parent, int pixelSize = 14);

/// A named digit panel (epNum_*): green digits on a dark ground.
QLCDNumber* numberPanel(const char* name, QWidget* parent, int digits = 5);
/// Shows a count whole: the panel grows its digits when the number has more than it shows.
void showCount(QLCDNumber& panel, long long value);

/// A named clock display ("0:00:00"): green monospace digits on a dark ground, read by screen
/// readers as its accessible name followed by the time it shows ("用时：0:12:05").
QLabel* clockLabel(const char* name, const QString& accessibleName, QWidget* parent);

/// Shows a time on a clock display (screen readers read it with the caption).
void setClockText(QLabel& clock, const QString& text);

/// The style sheet of a question window: the soft blue gradient behind the named window, with
/// whatever else the window adds.
QString questionWindowStyle(const char* objectName, const QString& more = {});

} // namespace tessaro::ui
