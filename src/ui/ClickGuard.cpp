#include "ClickGuard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tessaro::ui {

ClickGuard::ClickGuard(QWidget& window) : QObject(&window), m_window(window) {
    m_window.installEventFilter(this);
    qApp->installEventFilter(this);
}

ClickGuard* ClickGuard::install(QWidget& window) {
    return new ClickGuard(window);
}

bool ClickGuard::inWindow(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == &m_window;
}

bool ClickGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &m_window)
            m_shown.start();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (m_shown.isValid() && m_shown.elapsed() < QApplication::doubleClickInterval() &&
            inWindow(watched))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessaro::ui
