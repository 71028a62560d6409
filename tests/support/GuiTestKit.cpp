#include "GuiTestKit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace tessaro::testing {

namespace {

void addRows(const QAbstractItemModel& model, const QModelIndex& parent, QModelIndexList& rows) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        rows << index;
        addRows(model, index, rows);
    }
}

} // namespace

QModelIndexList rowsInOrder(const QAbstractItemModel& model) {
    QModelIndexList rows;
    addRows(model, {}, rows);
    return rows;
}

QString cellText(const QModelIndex& row, int column) {
    return row.siblingAtColumn(column).data().toString();
}

void click(QWidget& window, const char* name, bool mustBeVisible) {
    auto* button = child<QAbstractButton>(window, name);
    QVERIFY2(button->isEnabled() && (!mustBeVisible || button->isVisible()), name);
    button->click();
}

void choose(QWidget& window, const char* name, const QString& text) {
    auto* box = child<QComboBox>(window, name);
    const int wanted = box->findText(text);
    QVERIFY2(wanted >= 0 && box->isEnabled(), qPrintable(QString("%1: %2").arg(name, text)));
    box->setFocus();
    while (box->currentIndex() != wanted) {
        const int before = box->currentIndex();
        QTest::keyClick(box, before < wanted ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY2(box->currentIndex() != before, name);
    }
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
