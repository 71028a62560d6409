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
                            QString::fromStdString(notice.mode));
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

void reportFailure(const char* what) {
    tessaro::ui::ShowMsgDlg("错误", QString::fromUtf8(what), 1, 2, "NO");
}

} // namespace tessaro::question::ui
