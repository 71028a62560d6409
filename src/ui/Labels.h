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

} // namespace tessaro::ui
