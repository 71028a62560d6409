#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace tessaro::ui {

/// Keeps a window that has just opened from taking a click meant for the window beneath: the
/// second click of a double-click that opened it. Mouse presses, releases and double-clicks
/// arriving within the double-click interval of the window's showing are dropped.
class ClickGuard : public QObject {
public:
    /// Guards window (owned by it) from now on.
    static ClickGuard* install(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ClickGuard(QWidget& window);
    bool inWindow(QObject* watched) const;

    QWidget& m_window;
    QElapsedTimer m_shown;
};

} // namespace tessaro::ui
