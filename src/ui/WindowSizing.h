#pragma once

#include <QSize>

class QWidget;

namespace tessaro::ui {

/// Sizes a window that can be enlarged and maximised: its design size by default, grown to
/// what its layout needs when larger fonts (120 or 144 dots per inch) ask for more, and
/// never beyond the screen's free area, so its buttons stay on the screen.
void sizeAtDesign(QWidget& window, QSize design);

/// Gives the window the title-bar buttons to maximise and minimise it (before it shows).
void allowMaximise(QWidget& window);

/// The largest size the window may take on its screen (the free area less the frame).
QSize screenRoom(const QWidget& window);

} // namespace tessaro::ui
