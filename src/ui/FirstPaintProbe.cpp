#include "FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tessaro::ui {

namespace {

/// Watches every paint of the application; once a widget of the window was painted, reports
/// when that paint (and the flush to the screen that follows it) was done.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& window) : m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &m_window) {
            m_seen = true;
            QTimer::singleShot(0, [] { reportAndEnd(); });
        }
        return false;
    }

private:
    static void reportAndEnd() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first-paint %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        // Nothing after the first paint is measured: no clean-up, no waiting for other work.
        std::_Exit(0);
    }

    QWidget& m_window;
    bool m_seen = false;
};

} // namespace

void reportFirstPaint(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("TESSARO_FIRST_PAINT"))
        return;
    QCoreApplication::instance()->installEventFilter(new PaintWatch(window));
}

} // namespace tessaro::ui
