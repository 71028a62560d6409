#include "QuestionKeys.h"

#include "question/AnswerCodec.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace tessaro::question::ui {

char answerKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return kBackspaceKey;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnterKey;
    default:
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_F)
            return static_cast<char>('A' + (event.key() - Qt::Key_A));
        return 0;
    }
}

int stepKey(const QKeyEvent& event) {
    const bool control = event.modifiers() & Qt::ControlModifier;
    if (event.key() == Qt::Key_PageDown || (control && event.key() == Qt::Key_Right))
        return 1;
    if (event.key() == Qt::Key_PageUp || (control && event.key() == Qt::Key_Left))
        return -1;
    return 0;
}

void addStepShortcuts(QWidget& window, std::function<void(int)> step) {
    const struct {
        QKeySequence keys;
        int steps;
    } keys[] = {{QKeySequence(Qt::Key_PageDown), 1},
                {QKeySequence(Qt::CTRL | Qt::Key_Right), 1},
                {QKeySequence(Qt::Key_PageUp), -1},
                {QKeySequence(Qt::CTRL | Qt::Key_Left), -1}};
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(key.keys, &window);
        QObject::connect(shortcut, &QShortcut::activated, &window,
                         [step, steps = key.steps] { step(steps); });
    }
}

} // namespace tessaro::question::ui
