#pragma once

#include <vector>

class QWidget;

namespace tessaro::ui {

/// Centres a window on its screen, kept wholly on it. Windows that fix their size while they
/// are being shown call this afterwards, since Qt placed them by their earlier size.
void centreOnScreen(QWidget& window);

/// Draws the one-pixel edge the program's windows share (the colour of the plan and log
/// windows' edge) over a window and its children, so that a small window does not melt into
/// what lies behind it.
void drawWindowFrame(QWidget& window);
inline constexpr unsigned kWindowFrameRgb = 0x6d8db3;

/// Places a window over the left part of the owner's window, vertically centred on it, so that
/// the owner's buttons on its right stay in sight; centred on the screen without an owner.
void placeBesideOwnerButtons(QWidget& window);

/// Makes Tab visit the widgets in the order given (reading order: left to right, then down).
/// Windows call it again after adding widgets, which Qt would otherwise put last.
void chainTabOrder(const std::vector<QWidget*>& widgets);

} // namespace tessaro::ui
