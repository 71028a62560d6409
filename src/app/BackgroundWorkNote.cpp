#include "BackgroundWorkNote.h"

#include "ui/Accessibility.h"

#include <QEvent>
#include <QMetaObject>

namespace tessaro::app {

BackgroundWorkNote::BackgroundWorkNote(QWidget* window) : QLabel(window) {
    setObjectName("backgroundWorkNote");
    tessaro::ui::nameWithValue(*this, "后台工作");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setMargin(4);
    hide();
    window->installEventFilter(this);
}

void BackgroundWorkNote::showPhase(const QString& text) {
    QMetaObject::invokeMethod(this, [this, text] {
        setText(text);
        adjustSize();
        place();
        show();
        raise();
        tessaro::ui::announce(*this);
    });
}

void BackgroundWorkNote::finish() {
    QMetaObject::invokeMethod(this, [this] { hide(); });
}

bool BackgroundWorkNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void BackgroundWorkNote::place() {
    const QWidget* window = parentWidget();
    move(window->width() - width() - 8, window->height() - height() - 8);
}

} // namespace tessaro::app
