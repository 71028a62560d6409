#include "GuiTestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace tessaro::testing {

void click(QWidget& window, const char* name, bool mustBeVisible) {
    auto* button = child<QAbstractButton>(window, name);
    QVERIFY2(button->isEnabled() && (!mustBeVisible || button->isVisible()), name);
    button->click();
}

void onNextModal(std::function<void(QWidget&)> step, bool closeAfter) {
    QTimer::singleShot(0, [step, closeAfter] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        step(*modal);
        if (closeAfter && modal->isVisible())
            modal->close();
    });
}

MessageHooks::MessageHooks(tessaro::ui::MsgDlgHook dialog, ui::SystemMessageHook system) {
    ui::setMsgDlgHook(std::move(dialog));
    ui::setSystemMessageHook(std::move(system));
}

MessageHooks::MessageHooks(QStringList& texts)
    : MessageHooks(
          [&texts](ui::MessageDialog& dialog) {
              texts << dialog.findChild<QLabel*>("fcLabel1")->text();
              return 1;
          },
          [&texts](const ui::SystemMessageCall& call) {
              texts << call.text;
              return QMessageBox::Ok;
          }) {}

MessageHooks::~MessageHooks() {
    ui::setMsgDlgHook({});
    ui::setSystemMessageHook({});
}

} // namespace tessaro::testing
