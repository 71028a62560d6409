// The widget kit on its own: Qt's texts in Chinese, the buttons from the keyboard, the cursor.
#include "ui/AppContext.h"
#include "ui/ChineseTranslations.h"
#include "ui/CursorScope.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tessaro;

namespace {

QPixmap face(const QColor& colour) {
    QPixmap picture(60, 30);
    picture.fill(colour);
    return picture;
}

/// The button as drawn, with or without keyboard focus.
QImage drawn(ui::ShapeButton& button) {
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// Whether any pixel of a one-pixel-wide frame inset by `inset` has the colour.
bool frameHas(const QImage& image, int inset, const QColor& colour) {
    for (int x = inset; x < image.width() - inset; ++x)
        for (int y : {inset, image.height() - 1 - inset})
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class WidgetKitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::look::apply(*qApp); }

    void standardButtonsReadChinese_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << "确定";
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "取消";
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "是(Y)";
        QTest::newRow("No") << int(QDialogButtonBox::No) << "否(N)";
    }
    void standardButtonsReadChinese() {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QVERIFY(ui::installChineseTranslations(*qApp));
        QVERIFY(ui::installChineseTranslations(*qApp)); // a second call changes nothing
        QDialogButtonBox box{QDialogButtonBox::StandardButtons(button)};
        QCOMPARE(box.button(QDialogButtonBox::StandardButton(button))->text().remove('&'), caption);
        QMessageBox message(QMessageBox::Information, "提示", "text",
                            QMessageBox::StandardButton(button));
        QCOMPARE(message.button(QMessageBox::StandardButton(button))->text().remove('&'), caption);
        QCOMPARE(QLocale().language(), QLocale::Chinese);
    }

    void faceButtonIsReachedByTabNotTakenByAClick() {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* edit = new QLineEdit(&window);
        auto* button = new ui::ShapeButton("1", &window);
        button->setFaces(face(Qt::white), face(Qt::darkBlue));
        layout->addWidget(edit);
        layout->addWidget(button);
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        QVERIFY(!button->autoDefault());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        edit->setFocus(Qt::OtherFocusReason);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(button->hasFocus());
    }

    void focusRingShows_data() {
        QTest::addColumn<bool>("faced");
        QTest::newRow("command button") << false;
        QTest::newRow("picture button") << true;
    }
    void focusRingShows() {
        QFETCH(bool, faced);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* other = new QPushButton("other", &window);
        auto* button = new ui::ShapeButton("题", &window);
        if (faced)
            button->setFaces(face(Qt::white), face(Qt::darkBlue));
        button->setFixedSize(60, 30);
        layout->addWidget(other);
        layout->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus(Qt::TabFocusReason);
        const QImage without = drawn(*button);
        QVERIFY(!frameHas(without, 2, ui::look::accent()));
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QVERIFY(frameHas(drawn(*button), 2, ui::look::accent()));
    }

    void tabFollowsTheChainGiven() {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        std::vector<ui::ShapeButton*> created;
        for (const char* name : {"third", "first", "second"}) {
            auto* button = new ui::ShapeButton(name, &window);
            button->setObjectName(name);
            button->setFaces(face(Qt::white), face(Qt::gray));
            layout->addWidget(button);
            created.push_back(button);
        }
        ui::chainTabOrder({created[1], created[2], created[0]});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        created[1]->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, (QStringList{"first", "second", "third"}));
    }

    void spaceOnAFocusedPictureButtonPressesIt() {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* button = new ui::ShapeButton("1", &window);
        button->setFaces(face(Qt::white), face(Qt::darkBlue));
        button->setCheckable(true);
        layout->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(button->isChecked());
    }

    void cursorScopeRestoresTheCursor() {
        QVERIFY(!QApplication::overrideCursor());
        {
            ui::CursorScope busy;
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            ui::CursorScope idle(false);
        }
        QVERIFY(!QApplication::overrideCursor());
        ui::CursorScope released;
        released.release();
        QVERIFY(!QApplication::overrideCursor());
    }

    void compactLayoutFollowsTheScreenMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("compact");
        QTest::newRow("800") << "800" << true;
        QTest::newRow("1024") << "1024" << false;
    }
    void compactLayoutFollowsTheScreenMode() {
        QFETCH(QString, mode);
        QFETCH(bool, compact);
        ui::AppContext context;
        QVERIFY(!context.compact());
        context.screenMode = mode == "800" ? ui::ScreenMode::Compact800 : ui::ScreenMode::Full1024;
        QCOMPARE(context.compact(), compact);
    }
};

QTEST_MAIN(WidgetKitTest)
#include "WidgetKitTest.moc"
