#include "TextZoom.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace tessaro::ui {

TextZoom::TextZoom(QWidget& window, std::function<void(int)> apply)
    : QObject(&window), m_apply(std::move(apply)) {
    const struct {
        QKeySequence keys;
        int steps;
    } keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Equal), 1},
                {QKeySequence(Qt::CTRL | Qt::Key_Plus), 1},
                {QKeySequence(Qt::CTRL | Qt::Key_Minus), -1},
                {QKeySequence(Qt::CTRL | Qt::Key_0), 0}};
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(key.keys, &window);
        const int steps = key.steps;
        connect(shortcut, &QShortcut::activated, this, [this, steps] {
            if (steps == 0)
                step((100 - m_percent) / kStep);
            else
                step(steps);
        });
    }
}

void TextZoom::watch(QWidget& widget) {
    widget.installEventFilter(this);
    for (QWidget* child : widget.findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TextZoom::setPercent(int percent) {
    m_percent = std::clamp(percent, kLeast, kMost);
}

void TextZoom::step(int steps) {
    const int next = std::clamp(m_percent + steps * kStep, kLeast, kMost);
    if (next == m_percent)
        return;
    m_percent = next;
    m_apply(m_percent);
}

bool TextZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int delta = wheel->angleDelta().y();
            if (delta != 0)
                step(delta > 0 ? 1 : -1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessaro::ui
