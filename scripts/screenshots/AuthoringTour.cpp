// Opens the authoring windows on a bank and saves a picture of the whole screen at each stage:
// the entry window with a formatted question, the knowledge-point picker, the usage notes and
// the edit window on a question of a group.
//   tessaro-authoring-screenshots BANK OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "authoring/QuestionEntry.h"
#include "authoring/ui/EditWindow.h"
#include "authoring/ui/EntryWindow.h"
#include "authoring/ui/PickerWindow.h"
#include "authoring/ui/RichTextEdit.h"
#include "store/DataModule.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <cstdio>

namespace {

using namespace tessaro;
using namespace tessaro::screenshots;

/// A small seal picture, as a learner might insert from a scan.
QString makePicture(const QTemporaryDir& dir) {
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(QColor(255, 250, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(190, 30, 30), 4));
    painter.drawEllipse(QRect(34, 4, 52, 52));
    painter.setFont(ui::look::songti(14, true));
    painter.drawText(QRect(34, 4, 52, 52), Qt::AlignCenter, "合同\n专用章");
    painter.end();
    const QString path = dir.filePath("seal.png");
    image.save(path);
    return path;
}

void typeFormatted(authoring::ui::RichTextEdit& edit, const QString& picture) {
    QTextCursor cursor = edit.textCursor();
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    red.setFontUnderline(true);
    QTextCharFormat super;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText("根据《民法典》合同编，", bold);
    cursor.insertText("下列关于合同成立的说法，", plain);
    cursor.insertText("正确", red);
    cursor.insertText("的是（  ）。合同标的面积为 120 m", plain);
    cursor.insertText("2", super);
    cursor.insertText("，盖章如下：", plain);
    edit.setTextCursor(cursor);
    edit.insertPictureFile(picture);
    cursor = edit.textCursor();
    cursor.insertBlock();
    cursor.insertText("A. 承诺生效时合同成立\nB. 要约到达时合同成立\nC. 签字或者盖章之前合同成立",
                      plain);
}

void entryWindow(store::DataModule& module, const QString& picture) {
    const std::string chapter =
        module.db()
            .scalarText("select C1 from tab_kmmc where length(C1) = 6 order by bh limit 1")
            .value_or("");
    const QString name = QString::fromStdString(
        module.db()
            .scalarText("select C2 from tab_kmmc where length(C1) = 6 order by bh limit 1")
            .value_or(""));
    authoring::ui::EntryWindow window(module, tourContext(), chapter);
    window.setCaption(name);
    typeFormatted(*window.findChild<authoring::ui::RichTextEdit*>("Re1"), picture);
    window.findChild<authoring::ui::RichTextEdit*>("Re2")->setPlainText(
        "承诺生效时合同成立，见合同编第四百八十三条。");
    auto* type = window.findChild<QComboBox*>("ComboBox1");
    type->setCurrentIndex(std::max(0, type->findText("单选")));
    window.entry().form().selectType(type->currentIndex());
    window.findChild<QLineEdit*>("Edit1")->setText("A");
    auto& points = window.entry().form().points();
    auto st = module.db().prepare("select r.ftid, f.n || '[' || rtrim(r.sn) || ']' from tab_rule r "
                                  "join tab_fgmc f on f.id = r.id order by r.ftid limit 2");
    auto* list = window.findChild<QListWidget*>("ListBox1");
    while (st.step()) {
        points.append(st.text(0), st.text(1));
        list->addItem(QString::fromStdString(st.text(1)));
    }
    window.show();
    settle(500);
    shoot("authoring-entry");
    // A subjective question saved: the form is ready for the next one and says so.
    type->setCurrentIndex(std::max(0, type->findText("简答")));
    emit type->activated(type->currentIndex());
    press(window, "SpeedButton4", 500);
    shoot("authoring-entry-saved");
    window.close();
}

void picker(store::DataModule& module) {
    authoring::ui::PickerWindow window(module, authoring::ui::PickerWindow::PickerPage,
                                       authoring::PickerMode::Entry, {}, 0);
    window.show();
    auto* entries = window.findChild<QComboBox*>("ComboBox1");
    for (int i = 0; i < entries->count(); ++i) {
        entries->setCurrentIndex(i);
        if (window.findChild<QListWidget*>("CheckListBox1")->count() >= 4)
            break;
    }
    auto* articles = window.findChild<QListWidget*>("CheckListBox1");
    for (int i : {0, 2})
        if (i < articles->count())
            articles->item(i)->setCheckState(Qt::Checked);
    settle(400);
    shoot("authoring-picker");
    window.close();
    authoring::ui::PickerWindow notes(module, authoring::ui::PickerWindow::NotesPage,
                                      authoring::PickerMode::None, {}, 0);
    notes.show();
    settle(400);
    shoot("authoring-notes");
    notes.close();
}

void editWindow(store::DataModule& module) {
    authoring::ui::EditWindow window(
        module, tourContext(),
        module.db()
            .scalarText("select A1 from tab_answ where A1 like '%-%' and K3 <> '' limit 1")
            .value_or(""));
    if (!window.load())
        return;
    window.show();
    settle(500);
    shoot("authoring-edit");
    window.close();
}

} // namespace

int main(int argc, char** argv) {
    return runTour(argc, argv, "BANK OUTPUT-FOLDER SUFFIX", [&](store::DataModule& module) {
        QTemporaryDir scratch;
        const QString picture = makePicture(scratch);
        entryWindow(module, picture);
        picker(module);
        editWindow(module);
    });
}
