#pragma once

class QWidget;

namespace tessaro::ui {

/// For timing the start (scripts/measure-start.sh): while TESSARO_FIRST_PAINT is set in the
/// environment, the first time `window` has been painted the process prints
/// "first-paint <nanoseconds since the epoch>" on standard output and ends at once. Otherwise
/// it does nothing.
void reportFirstPaint(QWidget& window);

} // namespace tessaro::ui
