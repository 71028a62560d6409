#include "WindowSizing.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace tessaro::ui {

QSize screenRoom(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Room for a title bar and borders the window manager adds.
    return screen->availableGeometry().size() - QSize(8, 32);
}

void allowMaximise(QWidget& window) {
    // Changing the flags of a shown window hides it, so they are set only while hidden.
    if (!window.isVisible())
        window.setWindowFlags(window.windowFlags() | Qt::WindowMaximizeButtonHint |
                              Qt::WindowMinimizeButtonHint);
}

void sizeAtDesign(QWidget& window, QSize design) {
    allowMaximise(window);
    // Measured on the layout as it stands now, after the window's latest fonts and sizes.
    if (window.layout())
        window.layout()->activate();
    const QSize room = screenRoom(window);
    const QSize least = window.minimumSizeHint().boundedTo(room);
    window.setMinimumSize(least);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(design.expandedTo(least).boundedTo(room));
}

} // namespace tessaro::ui
