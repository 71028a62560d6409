#include "WindowCommands.h"

#include "ExplanationWindow.h"
#include "NoteWindow.h"
#include "question/Notice.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QWidget>

namespace tessaro::question::ui {

void showDesktop() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isWindow())
            window->showMinimized();
}

void showNotice(const Notice& notice) {
    tessaro::ui::ShowMsgDlg(QString::fromStdString(notice.title),
                            QString::fromStdString(notice.text), notice.buttons, notice.page,
                            notice.mode);
}

void openExplanation(QWidget* parent, const std::optional<std::vector<std::uint8_t>>& field) {
    ExplanationWindow window(parent);
    window.bind(field);
    window.exec();
}

void openNote(QWidget* parent, const std::string& note,
              std::function<void(const std::string&)> save) {
    NoteWindow window(parent);
    window.bind(note, std::move(save));
    window.exec();
}

void reportFailure(const std::exception& error) {
    tessaro::ui::ShowFailure("window command", error);
}

} // namespace tessaro::question::ui
