/*
 * Qt tests for the modal message dialog and its helpers: the captions, order, width and result of
 * each button set, the icon page and how long text lays out, picture loading that reports and ends
 * the program when a file is missing, the progress window, and the serif font mapping. Most cases
 * install a message-dialog hook that receives the prepared dialog and returns a result without a
 * modal loop. Others arm a zero-delay timer that acts on the active modal widget once ShowMsgDlg
 * has entered its loop. The cleanup slot clears both hooks after each test, so one case's hook
 * never answers the next case's dialog.
 */
#include "ui/MessageDialog.h"

#include "store/BankLocation.h"
#include "ui/AssetPictures.h"
#include "ui/Look.h"
#include "ui/ProgressWindow.h"
#include "ui/ShapeButton.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace tessaro;
using tessaro::ui::MsgButtons;
using tessaro::ui::MsgMode;
using tessaro::ui::MsgPage;
using ui::MessageDialog;
using ui::ShowMsgDlg;

namespace {

// Thrown from the terminate hook so that the test gets control back at the point where termination
// is requested, and can check what was shown before it.
struct TerminateCalled : std::runtime_error {
    TerminateCalled() : std::runtime_error("terminate") {}
};

/// Runs an action on the modal dialog as soon as it is up.
void whenModal(std::function<void(QWidget&)> action) {
    // A zero-delay single shot fires only once an event loop runs, and here that loop is the modal
    // one ShowMsgDlg starts, so the dialog is already the active modal widget. The action is
    // captured by value because the caller's argument is gone by then.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        // Inside this lambda a failed QVERIFY returns only from the lambda: the failure is
        // recorded, but the action is skipped and the dialog stays open.
        QVERIFY(modal);
        action(*modal);
    });
}

// Gathers the button texts in the order given, so that a whole button row can be compared with a
// single QStringList.
QStringList captions(const std::vector<ui::ShapeButton*>& buttons) {
    QStringList texts;
    for (auto* button : buttons)
        texts << button->text();
    return texts;
}

} // namespace

// Each private slot is a QTest case, and each _data slot supplies rows to the case of the same
// name, which runs once per row.
class MessageDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void buttonsOfEachSet_data();
    void buttonsOfEachSet();
    void resultOfEachButtonThroughTheModalLoop_data();
    void resultOfEachButtonThroughTheModalLoop();
    void escapeDeclines_data();
    void escapeDeclines();
    void widthIsRestoredAfterTheNarrowSet();
    void modeChangesTheCaptionsOfASet();
    void titleTextAndIconPage();
    void longTextGrowsTheDialog();
    void hookAnswersWithoutAModalLoop();
    void everyPictureTheWindowsLoadIsDelivered_data();
    void everyPictureTheWindowsLoadIsDelivered();
    void missingPictureReportsAndEnds();
    void progressWindowProtocol();
    void progressScopeHidesWhenWorkFails();
    void songtiMapsToAnInstalledChineseFont();
};

// Applied once for the whole run, so the fonts and metrics that the width, height and font cases
// measure come from the program's own look.
void MessageDialogTest::initTestCase() {
    ui::look::apply(*qApp);
}

namespace {

// The data tables carry the button set as a plain int, and this casts it back, so the rows name
// each set by its enum number 0 to 3.
MsgButtons buttonSet(int set) {
    return static_cast<MsgButtons>(set);
}

MsgMode modeOf(const QString& mode) {
    // Only the exact text Exam selects exam mode. Any other text, including NO, No and the empty
    // string, gives Plain, and the "2 plain" and "2 empty mode" rows rely on this.
    return mode == "Exam" ? MsgMode::Exam : MsgMode::Plain;
}

} // namespace

void MessageDialogTest::cleanup() {
    // Hooks persist across calls, so they are cleared after each case, whether it passed or
    // failed.
    ui::setMsgDlgHook({});
    ui::setTerminateHook({});
}

void MessageDialogTest::buttonsOfEachSet_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("leftToRight");
    QTest::addColumn<int>("width");
    // Captions are listed left to right, as visibleButtonsLeftToRight returns them. Sets 0 to 2
    // expect a width of 399, and only set 3, the narrow one, expects 200.
    QTest::newRow("0 plain") << 0 << "NO" << QStringList{"确定", "取消"} << 399;
    QTest::newRow("1 single centred") << 1 << "NO" << QStringList{"确定"} << 399;
    QTest::newRow("2 exam") << 2 << "Exam" << QStringList{"确定", "取消", "作废"} << 399;
    // In plain mode set 2 shows 确定 twice, so the two buttons can be told apart only by position,
    // and the modal-loop rows below rely on that position.
    QTest::newRow("2 plain") << 2 << "NO" << QStringList{"确定", "确定", "取消"} << 399;
    QTest::newRow("2 empty mode") << 2 << "" << QStringList{"确定", "确定", "取消"} << 399;
    QTest::newRow("3 narrow") << 3 << "No" << QStringList{"确定"} << 200;
}

void MessageDialogTest::buttonsOfEachSet() {
    QFETCH(int, buttons);
    QFETCH(QString, mode);
    QFETCH(QStringList, leftToRight);
    QFETCH(int, width);
    // Counts hook calls, so the case also proves that ShowMsgDlg consulted the hook exactly once.
    int seen = 0;
    ui::setMsgDlgHook([&](MessageDialog& dialog) {
        ++seen;
        // QCOMPARE returns from its enclosing function on failure, which cannot compile in a
        // lambda returning int. The checks therefore sit in an immediately called void lambda, and
        // the hook still returns its answer.
        [&] {
            QCOMPARE(captions(dialog.visibleButtonsLeftToRight()), leftToRight);
            QCOMPARE(dialog.width(), width);
        }();
        return 1;
    });
    // The hook answers, so ShowMsgDlg returns without a modal loop, and its result is not needed
    // here.
    ShowMsgDlg("提示", "到时间了", buttonSet(buttons), MsgPage::Warning, modeOf(mode));
    QCOMPARE(seen, 1);
}

void MessageDialogTest::resultOfEachButtonThroughTheModalLoop_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("result");
    // position counts visible buttons from the left, and result is what ShowMsgDlg returns. The
    // same caption can give different results: exam mode's middle 取消 gives 3, while set 0's 取消
    // gives 2.
    QTest::newRow("set 1, the one button") << 1 << "NO" << 0 << 3;
    QTest::newRow("exam, 确定") << 2 << "Exam" << 0 << 1;
    QTest::newRow("exam, 取消 in the middle") << 2 << "Exam" << 1 << 3;
    QTest::newRow("exam, 作废 on the right") << 2 << "Exam" << 2 << 2;
    QTest::newRow("plain, middle 确定") << 2 << "NO" << 1 << 3;
    QTest::newRow("plain, right 取消") << 2 << "NO" << 2 << 2;
    QTest::newRow("set 0, 取消") << 0 << "NO" << 1 << 2;
    QTest::newRow("set 3, 确定") << 3 << "NO" << 0 << 1;
}

void MessageDialogTest::resultOfEachButtonThroughTheModalLoop() {
    QFETCH(int, buttons);
    QFETCH(QString, mode);
    QFETCH(int, position);
    QFETCH(int, result);
    whenModal([position](QWidget& modal) {
        // The object name confirms that the active modal widget is the message dialog before the
        // unchecked static_cast below.
        QCOMPARE(modal.objectName(), QString("TFrmDlg"));
        auto shown = static_cast<MessageDialog&>(modal).visibleButtonsLeftToRight();
        // Guards the index, so a row naming a button the set lacks fails cleanly instead of
        // reading past the vector.
        QVERIFY(position < int(shown.size()));
        QTest::mouseClick(shown[position], Qt::LeftButton);
    });
    QCOMPARE(ShowMsgDlg("提示", "恭喜你已经做完试卷，确定要交卷吗？", buttonSet(buttons),
                        MsgPage::Info, modeOf(mode)),
             result);
    // One instance serves every call, so once the click has ended the loop it must be hidden
    // again.
    QVERIFY(!MessageDialog::instance().isVisible());
}

void MessageDialogTest::escapeDeclines_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("result");
    // Escape yields each set's declining result: 2 for set 0's 取消, and 3 in exam mode, where 取消
    // sits in the middle. For the one-button sets it yields that button's result, 3 for set 1 and
    // 1 for set 3, matching the click rows above.
    QTest::newRow("set 0 gives 取消") << 0 << "NO" << 2;
    QTest::newRow("set 1 gives its only button") << 1 << "NO" << 3;
    QTest::newRow("exam gives 取消, never 作废") << 2 << "Exam" << 3;
    QTest::newRow("set 3 gives its only button") << 3 << "NO" << 1;
}

void MessageDialogTest::escapeDeclines() {
    QFETCH(int, buttons);
    QFETCH(QString, mode);
    QFETCH(int, result);
    // The key goes to the dialog widget itself, so no button has to hold focus.
    whenModal([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
    QCOMPARE(ShowMsgDlg("提示", "要退出吗？", buttonSet(buttons), MsgPage::Info, modeOf(mode)),
             result);
}

void MessageDialogTest::widthIsRestoredAfterTheNarrowSet() {
    QList<int> widths;
    ui::setMsgDlgHook([&](MessageDialog& dialog) {
        widths << dialog.width();
        return 1;
    });
    // The narrow set comes first, so the second call's width proves the dialog is widened again
    // rather than kept at the earlier width: 200, then 399.
    ShowMsgDlg("提示", "请选择具体章节!", MsgButtons::OkNarrow, MsgPage::Warning);
    ShowMsgDlg("提示", "到时间了", MsgButtons::Ok, MsgPage::Warning);
    QCOMPARE(widths, (QList<int>{200, 399}));
}

void MessageDialogTest::modeChangesTheCaptionsOfASet() {
    QStringList shown;
    ui::setMsgDlgHook([&](MessageDialog& dialog) {
        shown = captions(dialog.visibleButtonsLeftToRight());
        return 1;
    });
    // Showing the same OkCancel set twice, differing only in mode, proves that the mode alone
    // swaps the second caption from 取消 to 作废.
    ShowMsgDlg("提示", "first", MsgButtons::OkCancel, MsgPage::Info);
    QCOMPARE(shown, (QStringList{"确定", "取消"}));
    ShowMsgDlg("提示", "second", MsgButtons::OkCancel, MsgPage::Info, MsgMode::Exam);
    QCOMPARE(shown, (QStringList{"确定", "作废"}));
}

void MessageDialogTest::titleTextAndIconPage() {
    // Pages are visited as 2, 0 and 1, so each call changes the page from the one before, and a
    // page left over from a previous call fails the compare.
    for (int page : {2, 0, 1}) {
        ui::setMsgDlgHook([page](MessageDialog& dialog) {
            [&] {
                QCOMPARE(dialog.iconPage(), page);
                QCOMPARE(dialog.windowTitle(), QString("错误"));
                // Label1 repeats the title inside the dialog, and fcLabel1 holds the message text.
                QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(), QString("错误"));
                QCOMPARE(dialog.findChild<QLabel*>("fcLabel1")->text(), QString("无法保存文件！"));
                // The icon is the current page of the stacked widget epNoteBook1. It must be a
                // QLabel with a loaded pixmap, so an icon picture that failed to load fails here.
                auto* icons = dialog.findChild<QStackedWidget*>("epNoteBook1");
                auto* icon = qobject_cast<QLabel*>(icons->currentWidget());
                QVERIFY(icon && !icon->pixmap().isNull());
            }();
            return 3;
        });
        QCOMPARE(ShowMsgDlg("错误", "无法保存文件！", MsgButtons::Ok, static_cast<MsgPage>(page)),
                 3);
    }
}

void MessageDialogTest::longTextGrowsTheDialog() {
    int heightShort = 0, heightLong = 0;
    QRect textRect, buttonRect;
    ui::setMsgDlgHook([&](MessageDialog& dialog) {
        (heightShort == 0 ? heightShort : heightLong) = dialog.height();
        textRect = dialog.findChild<QLabel*>("fcLabel1")->geometry();
        // textRect and buttonRect are overwritten on every call, so the final check sees the
        // layout for the long text.
        buttonRect = dialog.button(3)->geometry();
        return 3;
    });
    ShowMsgDlg("提示", "到时间了", MsgButtons::Ok, MsgPage::Warning);
    // A short message leaves the dialog at its design height.
    QCOMPARE(heightShort, MessageDialog::kDesignHeight);
    ShowMsgDlg("提示",
               QString("题库文件不属于本产品，或者已经合并过，请检查升级文件。").repeated(3),
               MsgButtons::Ok, MsgPage::Warning);
    QVERIFY(heightLong > heightShort);
    // The text must end above the button, so growing the dialog moves the button down rather than
    // letting the two overlap.
    QVERIFY(textRect.bottom() < buttonRect.top());
}

void MessageDialogTest::hookAnswersWithoutAModalLoop() {
    ui::setMsgDlgHook([](MessageDialog& dialog) {
        // The hook runs before the dialog is shown, and its return value 2 comes straight back as
        // ShowMsgDlg's result.
        [&] { QVERIFY(!dialog.isVisible()); }();
        return 2;
    });
    QCOMPARE(ShowMsgDlg("提示", "x", MsgButtons::OkCancel, MsgPage::Info), 2);
}

void MessageDialogTest::everyPictureTheWindowsLoadIsDelivered_data() {
    QTest::addColumn<QString>("picture");
    // The list mixes backslash and slash separators, and every entry must load from the
    // application folder.
    for (const char* name :
         {"pic\\vrelup.bmp", "pic\\vreldw.bmp", "pic\\vrelover.bmp", "pic\\vrelyes.bmp",
          "pic\\vreldw_r.bmp", "pic\\vrelno.bmp", "pic\\vreldw_w.bmp", "pic\\vreltxup.bmp",
          "pic\\vreltxdw.bmp", "pic/dlgback.png", "pic/dlgtitle.png", "pic/dlginfo.png",
          "pic/dlgwarn.png", "pic/dlgerror.png", "pic/about.png", "pic/switchon.png",
          "pic/switchoff.png", "pic/folder.png"})
        QTest::newRow(name) << QString(name);
}

void MessageDialogTest::everyPictureTheWindowsLoadIsDelivered() {
    QFETCH(QString, picture);
    // The hook throws, so a missing picture becomes a test failure that can be caught, rather than
    // the end of the run.
    ui::setTerminateHook([] { throw TerminateCalled(); });
    QPixmap loaded;
    try {
        loaded = ui::requirePicture(store::location::findAppDir(), picture);
    } catch (const TerminateCalled&) {
        QFAIL("picture missing");
    }
    QVERIFY(!loaded.isNull());
    // Pictures with the .bmp extension must load with an alpha channel, not only load.
    if (picture.endsWith(".bmp"))
        QVERIFY2(loaded.hasAlphaChannel(), "button faces keep their rounded, transparent corners");
}

void MessageDialogTest::missingPictureReportsAndEnds() {
    QString title, text;
    QStringList shown;
    int page = -1;
    // Records the error dialog that is shown before termination is requested.
    ui::setMsgDlgHook([&](MessageDialog& dialog) {
        title = dialog.windowTitle();
        text = dialog.findChild<QLabel*>("fcLabel1")->text();
        shown = captions(dialog.visibleButtonsLeftToRight());
        page = dialog.iconPage();
        return 3;
    });
    ui::setTerminateHook([] { throw TerminateCalled(); });
    bool ended = false;
    try {
        // The first picture exists and the second does not. Reporting the second calls the
        // terminate hook, whose exception unwinds out of requirePictures.
        ui::requirePictures(store::location::findAppDir(), {"pic/vrelup.bmp", "pic/none-such.bmp"});
    } catch (const TerminateCalled&) {
        ended = true;
    }
    QVERIFY(ended);
    QCOMPARE(title, QString("错误"));
    QCOMPARE(text, QString("无法提取资源文件！"));
    QCOMPARE(shown, QStringList{"确定"});
    // The report uses icon page 2 and a single 确定 button, checked alongside its title and text.
    QCOMPARE(page, 2);
}

void MessageDialogTest::progressWindowProtocol() {
    // A single instance starts hidden, holding its default phase text.
    auto& progress = ui::ProgressWindow::instance();
    QCOMPARE(progress.objectName(), QString("TFrmProgress"));
    QVERIFY(!progress.isVisible());
    QCOMPARE(progress.phaseText(), QString("请等待..."));
    // showPhase both sets the phase text and makes the window visible.
    progress.showPhase("正在初始化数据...");
    QVERIFY(progress.isVisible());
    QCOMPARE(progress.findChild<QLabel*>("Label1")->text(), QString("正在初始化数据..."));
    progress.showPhase("正在出卷...");
    QCOMPARE(progress.phaseText(), QString("正在出卷..."));
    // finish hides the window but keeps the last phase text, as the next compare shows.
    progress.finish();
    QVERIFY(!progress.isVisible());
    QCOMPARE(progress.phaseText(), QString("正在出卷..."));
}

void MessageDialogTest::progressScopeHidesWhenWorkFails() {
    try {
        // The scope shows the window on construction. Its destructor runs during unwinding from
        // the throw, and that is what hides the window again.
        ui::ProgressScope scope("正在判卷...");
        QVERIFY(ui::ProgressWindow::instance().isVisible());
        throw std::runtime_error("database error");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!ui::ProgressWindow::instance().isVisible());
}

void MessageDialogTest::songtiMapsToAnInstalledChineseFont() {
    // Asks the platform which family it resolves for 宋体. That family must equal the look's serif
    // family, and its metrics must contain the glyph checked below.
    const QFont font("宋体");
    const QFontInfo info(font);
    QCOMPARE(info.family(), ui::look::serifFamily());
    QVERIFY(QFontMetrics(font).inFont(QChar(0x63D0))); // 提
}

// QTEST_MAIN creates the application object and runs each slot. The moc include supplies the
// meta-object for a Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(MessageDialogTest)
#include "MessageDialogTest.moc"
