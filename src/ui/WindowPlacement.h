#pragma once

#include <vector>

class QWidget;

namespace tessaro::ui {

/// Centres a window on its screen, kept wholly on it. Windows that fix their size while they
/// are being shown call this afterwards, since Qt placed them by their earlier size.
void centreOnScreen(QWidget& window);

/// True when ScreenMode asks for the small ("800") layout every window has besides its large one.
bool compactLayout();

/// Makes Tab visit the widgets in the order given (reading order: left to right, then down).
/// Windows call it again after adding widgets, which Qt would otherwise put last.
void chainTabOrder(const std::vector<QWidget*>& widgets);

} // namespace tessaro::ui
