/*
 * Tests the main window of a learning program. They cover dispatch of menu commands to their
 * windows, the busy cursor, the exit check against the day's plan, background music and volume,
 * and the menu tiles' captions, shortcuts, keyboard use, countdown and forecast. Every test gets a
 * fresh test bank, a fixed clock and message hooks in init; most then build the window through
 * makeWindow and raise a command. When a command opens a modal window, the test first queues its
 * inspection with whenModal, because the dispatch call only returns after that window closes. The
 * hooks record each message dialog and system message and return a preset reply, so no run waits
 * for a person.
 */
#include "app/MainWindow.h"

#include "GuiTestKit.h"
#include "TestBank.h"
#include "app/MenuLayout.h"
#include "app/MenuSurface.h"
#include "app/MenuTile.h"
#include "app/MusicPlayer.h"
#include "exam/PaperComposition.h"
#include "exam/ui/ExamSettingsWindow.h"
#include "planning/ui/ConfigWindow.h"
#include "practice/ui/NavigatorWindow.h"
#include "store/BankLocation.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/Schema.h"
#include "ui/AssetPictures.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QtTest/qtestspontaneevent.h>
#include <memory>
#include <set>

using namespace tessaro;
using app::BusyCursor;
using app::Command;
using app::CommandTable;
using app::MainWindow;

namespace {

// One intercepted message dialog: its title, the text of its label, the number of buttons it shows
// and its icon page. A value of -1 marks a field the hook has not filled.
struct Message {
    QString title;
    QString text;
    int buttons = -1;
    int page = -1;
};

/// Catches the URLs the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The URLs received, in the order they arrived.
    QList<QUrl> urls;
public slots:
    // Qt invokes this slot by the method name given to QDesktopServices::setUrlHandler, so the
    // name must stay "open".
    void open(const QUrl& url) { urls << url; }
};

/// A dialog standing in for a window of a later part of the program.
QDialog* probeWindow(QWidget* owner, const QString& name) {
    // The owner becomes the parent, so a dialog that is not deleted earlier goes with the main
    // window. The busy-cursor test checks this parent, and the dispatch tests compare the object
    // name.
    auto* dialog = new QDialog(owner);
    dialog->setObjectName(name);
    return dialog;
}

/// Runs the action on the next modal window; windows that do work before they show (a new
/// paper) are waited for a little.
void whenModal(std::function<void(QWidget&)> action, int attempts = 300) {
    // The first attempt runs as soon as the event loop turns, which is inside the modal loop of
    // the window just opened. Later attempts are 10 ms apart, so a window gets about 3 s (300 × 10
    // ms) to appear before the check fails.
    QTimer::singleShot(attempts == 300 ? 0 : 10, [action, attempts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && attempts > 0) {
            // This schedules another timer instead of recursing on the stack: each call returns
            // before the next one runs.
            whenModal(action, attempts - 1);
            return;
        }
        // A QVERIFY inside the lambda only leaves the lambda. The failure is recorded, and the
        // outer test goes on to its own checks.
        QVERIFY(modal);
        action(*modal);
    });
}

/// Gives the test bank two questions for every draw of a paper kind, so that the kind's paper
/// can be created.
void seedPaperKind(testing::TestBank& bank, int kind) {
    // The composition lists the draws of the kind. Each draw names a type code, a count and a
    // chapter prefix.
    const exam::PaperComposition& composition = exam::PaperComposition::of(kind);
    const std::string types = store::schema::typeTableName(kind);
    // The type table is emptied first, so only the types this kind draws exist afterwards.
    bank.exec("delete from " + types);
    int serial = 0;
    // Several draws can share a type code. The set keeps the type table to one row per code.
    std::set<int> typed;
    for (const exam::PaperDraw& draw : composition.draws) {
        const std::string code = std::to_string(draw.typeCode);
        // One row per type: it switches on every draw listed for the type.
        if (typed.insert(draw.typeCode).second)
            bank.exec("insert into " + types + " (A1, B1, B2, B3, time) values (" + code + ", 'T" +
                      code + "', 1, 1, 1.5)");
        // A draw with a count of zero still gets its type row but no questions.
        if (draw.count == 0)
            continue;
        // The prefix is padded with "010101" and cut to six characters. Prefix "30" gives
        // "300101", "3" gives "301010", and an empty prefix gives "010101".
        const std::string chapter = (draw.chapterPrefix + "010101").substr(0, 6);
        for (int i = 0; i < 2; ++i) {
            // The serial runs across all draws of the kind, so ids such as "P2Q1" and "P2Q2" never
            // repeat within a kind. The same number goes into column xx.
            const std::string id = "P" + std::to_string(kind) + "Q" + std::to_string(++serial);
            bank.exec("insert into tab_answ (A1, A2, A2_1, A10, A13, F1, xx) values ('" + id +
                      "', 'A', 4, '" + chapter + "', " + code + ", 0, " + std::to_string(serial) +
                      ")");
            // Each question gets a matching exercise row, and every body is the same fixed blob.
            bank.exec("insert into tab_exer (A1, A15) values ('" + id + "', x'7b5c727466317d')");
        }
    }
}

/// Buttons placed outside the window or cut by its edge, and the window when it leaves the
/// screen's free area. Buttons in a scrolled area are left to the area's scrolling.
QStringList offTheWindow(QWidget& window) {
    // Entries are object names of buttons, plus one text line for the window itself, so a failure
    // message names what sticks out.
    QStringList off;
    // The frame geometry includes the title bar and border, so a window whose decoration leaves
    // the free area also counts.
    if (!window.screen()->availableGeometry().contains(window.frameGeometry()))
        off << QString("the window at %1,%2 %3x%4")
                   .arg(window.x())
                   .arg(window.y())
                   .arg(window.width())
                   .arg(window.height());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        bool scrolled = false;
        // Walks up the parents as far as the window. Any scroll area on the way means the button's
        // place is the area's business.
        for (QWidget* up = button->parentWidget(); up && up != &window; up = up->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(up);
        // isVisibleTo judges visibility relative to the window, so a hidden page or group removes
        // its buttons even while the window itself is shown.
        if (scrolled || !button->isVisibleTo(&window))
            continue;
        // The button's own rectangle is moved into window coordinates. A button only partly inside
        // the window's rect is reported too.
        const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
        if (!window.rect().contains(place))
            off << button->objectName();
    }
    return off;
}

/// Visible controls a person operates that a screen reader could not name.
QStringList unnamedControls(QWidget& window) {
    QStringList unnamed;
    // findChildren searches recursively, so controls in nested layouts and pages are checked as
    // well.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The checks cover buttons, line edits, spin boxes, combo boxes, item views other than
        // header views, and both kinds of text edit.
        const bool operated =
            qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget) ||
            (qobject_cast<QAbstractItemView*>(widget) && !qobject_cast<QHeaderView*>(widget)) ||
            qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
        // A combo or spin box's own line edit and list are parts of the named box.
        if (!operated || !widget->isVisibleTo(&window) ||
            qobject_cast<QComboBox*>(widget->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
            continue;
        // The name comes from the accessibility interface, the same source a screen reader uses. A
        // name of only blanks counts as missing. Entries read "objectName(ClassName)".
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << widget->objectName() + "(" + widget->metaObject()->className() + ")";
    }
    return unnamed;
}

/// The first button a click could press, outside scrolled areas.
QAbstractButton* firstPressable(QWidget& window) {
    // Buttons come in findChildren order. The window() test drops buttons that live in a separate
    // top-level window owned by this one. isVisible is true only while the window is shown, which
    // is the case inside whenModal.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && button->window() == &window)
            return button;
    return nullptr;
}

} // namespace

// Each private slot is a Qt Test function. A slot ending in _data fills rows that its partner slot
// reads with QFETCH.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dispatchOpensEachWindow_data();
    void dispatchOpensEachWindow();
    // Reuses the dispatch rows, so the fit, naming and click-guard checks cover exactly the
    // commands that the dispatch test opens.
    void everyWindowFitsIsNamedAndGuarded_data() { dispatchOpensEachWindow_data(); }
    void everyWindowFitsIsNamedAndGuarded();
    void screenWithoutRoomIsRefused();
    void commandsHandTheirValuesToTheWindow_data();
    void commandsHandTheirValuesToTheWindow();
    void dispatchIsExactAndCaseSensitive_data();
    void dispatchIsExactAndCaseSensitive();
    void firstMatchingRowWins();
    void busyCursorAndDestruction_data();
    void busyCursorAndDestruction();
    void failingWindowRestoresTheCursor();
    void answerTimeModeRearrangesTheSettingsWindow();
    void thePaperKindSatReachesTheWindowsOpenedNext();
    void pagesOpenWithTheDesktop_data();
    void pagesOpenWithTheDesktop();
    void aboutWindowShowsItsPictureAndCloses();
    void smallWindowsOverTheMenuWearTheFrame_data();
    void smallWindowsOverTheMenuWearTheFrame();

    void exitCheck_data();
    void exitCheck();
    void exitCheckWithUnreadablePlanKeepsTheWindow();
    // Shares the exit-check rows. The icon column is read only by exitCheck.
    void windowManagerCloseRunsTheExitCheck_data() { exitCheck_data(); }
    void windowManagerCloseRunsTheExitCheck();

    void playMusicReportsProblems_data();
    void playMusicReportsProblems();
    void playMusicPlaysAndStops();
    void volumeIsClampedAndApplied_data();
    void volumeIsClampedAndApplied();
    void showTimeWork();

    void menuRaisesExactlyTheDispatchCommands();
    void menuCaptionsComeFromTheBank();
    void menuIsUsableByKeyboard();
    void menuTilesShowTheirTextWhole_data();
    void menuTilesShowTheirTextWhole();
    void menuTilesTellTheirShortcuts();
    void countdown_data();
    void countdown();
    void countdownFollowsThePlanWindow();
    void forecastFollowsTheAnswers();
    void forecastShowsOnceTheMenuIsPainted();
    void menuLayoutRejectsBrokenFiles_data();
    void menuLayoutRejectsBrokenFiles();

private:
    // By default this uses the program's own command table and an empty paper generator, so paper
    // commands open nothing unless a test passes a generator.
    std::unique_ptr<MainWindow> makeWindow(CommandTable table = app::standardCommands(),
                                           app::PaperGenerator generator = {});

    // Replaced in every init, so no test sees rows left by another.
    std::unique_ptr<testing::TestBank> m_bank;
    // Set only by makeWindow. cleanup resets it first, so its connection closes before the bank is
    // dropped.
    std::unique_ptr<store::DataModule> m_module;
    // All day counts in the tests are relative to this fixed day: the countdown row a week later
    // expects 7 days, and today's log rows are written under this date.
    store::ManualClock m_clock = store::ManualClock::atLocalDate(2026, 5, 20);
    // Created in init from m_clock and dropped in cleanup, so it covers exactly one test.
    std::unique_ptr<store::ScopedClock> m_clockScope;
    QList<Message> m_messages;
    QList<ui::SystemMessageCall> m_systemMessages;
    // The reply every intercepted system message returns. init resets it to Ok, and the exit tests
    // set Cancel to keep the window.
    QMessageBox::StandardButton m_systemReply = QMessageBox::Ok;
    // The result every intercepted message dialog returns. init resets it to 3, and the paper runs
    // set 2 for the question asked when the exam window closes.
    int m_dialogReply = 3;
    std::unique_ptr<testing::MessageHooks> m_hooks;
};

void MainWindowTest::initTestCase() {
    // Qt's test mode sends standard paths to test locations, so settings and files the program
    // writes leave a person's own folders alone.
    QStandardPaths::setTestModeEnabled(true);
    // Applies the look once for the whole run, because every window built later takes its style
    // from the application.
    ui::look::apply(*qApp);
}

void MainWindowTest::init() {
    m_bank = std::make_unique<testing::TestBank>();
    // Created before any window exists, so everything the window reads about today comes from the
    // fixed day.
    m_clockScope = std::make_unique<store::ScopedClock>(m_clock);
    m_messages.clear();
    m_systemMessages.clear();
    m_systemReply = QMessageBox::Ok;
    m_dialogReply = 3;
    // The first hook reads the dialog's title, its label named "fcLabel1", its icon page and its
    // visible buttons. It returns m_dialogReply as the button pressed.
    m_hooks = std::make_unique<testing::MessageHooks>(
        [this](ui::MessageDialog& dialog) {
            Message message{dialog.windowTitle(), dialog.findChild<QLabel*>("fcLabel1")->text()};
            message.page = dialog.iconPage();
            message.buttons = int(dialog.visibleButtonsLeftToRight().size());
            m_messages << message;
            return m_dialogReply;
        },
        [this](const ui::SystemMessageCall& call) {
            m_systemMessages << call;
            return m_systemReply;
        });
}

void MainWindowTest::cleanup() {
    // The module goes first so nothing still holds the bank when the bank is removed.
    m_module.reset();
    m_clockScope.reset();
    m_bank.reset();
    m_hooks.reset();
    // restoreOverrideCursor pops one cursor at a time, so the loop empties a stack that a failing
    // test left several deep.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

std::unique_ptr<MainWindow> MainWindowTest::makeWindow(CommandTable table,
                                                       app::PaperGenerator generator) {
    // The module opens the bank file of this test. If that fails, qFatal ends the whole run, since
    // no window can be built.
    m_module = std::make_unique<store::DataModule>(m_bank->path().toStdString());
    if (!m_module->Connected())
        qFatal("test bank did not open");
    auto window = std::make_unique<MainWindow>(*m_module, store::location::findAppDir(),
                                               std::move(table), std::move(generator));
    // The window is shown so that modal windows have a visible owner and the isVisible checks
    // after a dispatch mean something.
    window->show();
    return window;
}

void MainWindowTest::dispatchOpensEachWindow_data() {
    // Every command of the program's own table that opens a window: a new command cannot
    // escape these tests.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    const CommandTable table = app::standardCommands();
    for (const Command& command : table.commands()) {
        // Commands that run something themselves ("jrfx" opens a run only when questions are
        // due) are tested with what they run; the mock papers open through the generator.
        const bool paper = command.name.startsWith("mnks");
        // A command gets a row when it names a window and either starts with "mnks" or has no
        // action of its own. For example, "mnks3" gets a row even though it has an action, while a
        // command that runs something itself does not.
        if (!command.windowName.isEmpty() && (paper || !command.action))
            QTest::newRow(qPrintable(command.name)) << command.name << command.windowName;
    }
}

void MainWindowTest::dispatchOpensEachWindow() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    auto main = makeWindow(app::standardCommands(), app::standardPaperGenerator());
    const Command* entry = main->commands().find(command);
    QVERIFY(entry);
    QCOMPARE(entry->windowName, window);
    // "mnks" sits kind 1, and the others take their last digit: "mnks4" gives 4.
    const bool paper = command.startsWith("mnks");
    QVERIFY2(paper ? bool(app::standardPaperGenerator()) : bool(entry->open),
             "every command with a window opens it");
    if (paper) {
        seedPaperKind(*m_bank, command == "mnks" ? 1 : command.back().digitValue());
        m_dialogReply = 2; // closing the exam window asks to hand in: "作废"
    }

    // The QPointer turns null when the dialog is deleted. Checking it after close shows the window
    // was destroyed and did not linger hidden.
    QString opened;
    QPointer<QWidget> shown;
    whenModal([&](QWidget& modal) {
        opened = modal.objectName();
        shown = &modal;
        modal.close();
    });
    // This returns only once the modal window has closed, so the values set by the queued callback
    // are ready for the checks below.
    main->ShockwaveFlash1FSCommand(command);
    QCOMPARE(opened, window);
    QVERIFY2(shown.isNull(), "the window is destroyed after it closes");
    // Opening and closing a window must leave the menu window up.
    QVERIFY(main->isVisible());
}

void MainWindowTest::everyWindowFitsIsNamedAndGuarded() {
    // Every window the menu opens: on the screen with all its buttons (at 96 dpi on 800 x 600,
    // and at 120 dpi on 1024 x 768 in the run named so), every control named for screen
    // readers, and deaf to a click that arrives as it opens (the tail of a double-click).
    QFETCH(QString, command);
    QFETCH(QString, window);
    auto main = makeWindow(app::standardCommands(), app::standardPaperGenerator());
    const Command* entry = main->commands().find(command);
    const bool paper = command.startsWith("mnks");
    QVERIFY2(paper ? bool(app::standardPaperGenerator()) : bool(entry->open),
             "every command with a window opens it");
    if (paper) {
        seedPaperKind(*m_bank, command == "mnks" ? 1 : command.back().digitValue());
        m_dialogReply = 2;
    }
    // A generous interval, so that a slow machine still clicks within it.
    const int interval = QApplication::doubleClickInterval();
    // The interval is raised to 5000 ms for the dispatch, so the press below falls within a
    // double-click even on a slow machine.
    QApplication::setDoubleClickInterval(5000);
    QStringList off, unnamed;
    bool pressedThrough = true;
    QString opened;
    whenModal([&](QWidget& modal) {
        opened = modal.objectName();
        // Press and release go to the first button the window offers. If it emits pressed, the
        // window is not ignoring clicks that arrive while it opens.
        QAbstractButton* button = firstPressable(modal);
        QVERIFY(button);
        QSignalSpy pressed(button, &QAbstractButton::pressed);
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        pressedThrough = !pressed.isEmpty();
        off = offTheWindow(modal);
        unnamed = unnamedControls(modal);
        modal.close();
    });
    main->ShockwaveFlash1FSCommand(command);
    // Restored before any comparison can end the test, so later tests run with the usual interval.
    QApplication::setDoubleClickInterval(interval);
    QCOMPARE(opened, window);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(", ")));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    QVERIFY2(!pressedThrough, "a click as the window opened pressed a button");
}

void MainWindowTest::screenWithoutRoomIsRefused() {
    // Fonts too large for the screen (1024 x 768 at 144 dpi leaves 683 x 512) get the advice
    // to use small fonts; a screen of 800 x 600 or more is accepted.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The runs on configured screens name the logical size their scaling must give.
    const QByteArray configured = qgetenv("TESSARO_TEST_SCREEN");
    // Only set on runs with a configured screen, such as "1024x768". It confirms that scaling gave
    // the size the run is named for.
    if (!configured.isEmpty())
        QCOMPARE(QString("%1x%2").arg(screen.width()).arg(screen.height()),
                 QString::fromLatin1(configured));
    auto main = makeWindow();
    const bool refused = main->terminationRequested();
    // Refused exactly when either side is too small. 683 × 512 is refused and 800 × 600 is
    // accepted, so a screen of 800 × 599 would be refused.
    QCOMPARE(refused, screen.width() < 800 || screen.height() < 600);
    // A refusal shows one system message, and an accepted screen shows none.
    QCOMPARE(m_systemMessages.size(), refused ? 1 : 0);
    if (refused)
        QCOMPARE(m_systemMessages[0].text,
                 QString("推荐您在小字体下使用本软件，请在设置后重新运行！"));
}

void MainWindowTest::commandsHandTheirValuesToTheWindow_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("settingsMode");
    QTest::addColumn<int>("paperKind");
    // A subject of 0 or a mode of -1 means that kind of window is not expected. A paper kind of 0
    // means the generator is never called.
    QTest::newRow("lx") << "lx" << 1 << -1 << 0;
    QTest::newRow("lx3") << "lx3" << 3 << -1 << 0;
    QTest::newRow("lx5") << "lx5" << 5 << -1 << 0;
    QTest::newRow("music") << "music" << 0 << int(planning::ui::SettingsMode::Music) << 0;
    QTest::newRow("sztime") << "sztime" << 0 << int(planning::ui::SettingsMode::AnswerTimes) << 0;
    QTest::newRow("mnks3") << "mnks3" << 0 << -1 << 3;
    QTest::newRow("mnks5") << "mnks5" << 0 << -1 << 5;
}

void MainWindowTest::commandsHandTheirValuesToTheWindow() {
    // The subject of a navigator and the mode of the settings window travel as arguments of
    // the window they open; a paper's kind reaches the paper generator.
    QFETCH(QString, command);
    QFETCH(int, subject);
    QFETCH(int, settingsMode);
    QFETCH(int, paperKind);
    int kindSeen = 0;
    // The generator only records the kind it is given, so no paper window opens for the "mnks"
    // rows.
    auto main = makeWindow(app::standardCommands(), [&](QWidget*, int kind) { kindSeen = kind; });
    int subjectSeen = 0, modeSeen = -1;
    // Paper commands open nothing here, so a modal window is awaited only for the other commands.
    if (!command.startsWith("mnks"))
        whenModal([&](QWidget& modal) {
            if (auto* navigator = qobject_cast<practice::ui::NavigatorWindow*>(&modal))
                subjectSeen = navigator->subject();
            if (auto* settings = qobject_cast<planning::ui::ConfigWindow*>(&modal))
                modeSeen = int(settings->mode());
            modal.close();
        });
    main->ShockwaveFlash1FSCommand(command);
    QCOMPARE(kindSeen, paperKind);
    // The context keeps kind 1 until a paper is sat: "mnks3" leaves 3, while "lx" leaves 1.
    QCOMPARE(main->context().paperKind, paperKind > 0 ? paperKind : 1);
    QCOMPARE(subjectSeen, subject);
    QCOMPARE(modeSeen, settingsMode);
}

void MainWindowTest::dispatchIsExactAndCaseSensitive_data() {
    QTest::addColumn<QString>("command");
    // The variants cover case changes, leading and trailing spaces, a digit beyond the last
    // subject or paper kind, the empty string and an extra suffix.
    for (const char* command :
         {"LX", "Lx", "lx ", " lx", "ABOUT", "Quit", "quit ", "mnks6", "lx6", "", "about2"})
        QTest::newRow(command) << QString(command);
}

void MainWindowTest::dispatchIsExactAndCaseSensitive() {
    QFETCH(QString, command);
    CommandTable table;
    QStringList ran;
    const CommandTable standard = app::standardCommands();
    // Each standard entry is copied with its window opener cleared and its action replaced by a
    // recorder. A command that matched would then show up in ran without opening anything.
    for (Command entry : standard.commands()) {
        entry.open = {};
        entry.action = [&ran, name = entry.name](MainWindow&) { ran << name; };
        table.add(entry);
    }
    auto main = makeWindow(table);
    main->ShockwaveFlash1FSCommand(command);
    QCOMPARE(ran, QStringList());
    // An unknown command is dropped quietly: no message, and the window stays.
    QVERIFY(m_systemMessages.isEmpty());
    QVERIFY(main->isVisible());
}

void MainWindowTest::firstMatchingRowWins() {
    CommandTable table;
    QStringList ran;
    // Two entries share the name "about", so the order of the table decides which one runs.
    for (const char* which : {"first", "second"}) {
        Command entry;
        entry.name = "about";
        entry.action = [&ran, which](MainWindow&) { ran << which; };
        table.add(entry);
    }
    auto main = makeWindow(table);
    // The second argument goes unused by this entry, and dispatch still finds it by the name
    // alone.
    main->ShockwaveFlash1FSCommand("about", "ignored arguments");
    QCOMPARE(ran, QStringList{"first"});
}

void MainWindowTest::busyCursorAndDestruction_data() {
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("busyWhileOpen");
    // The wait cursor stays during the modal run only for UntilClosed. Every mode except None sets
    // some cursor while the window is being created.
    QTest::newRow("until closed") << int(BusyCursor::UntilClosed) << true;
    QTest::newRow("until created") << int(BusyCursor::UntilCreated) << false;
    QTest::newRow("none") << int(BusyCursor::None) << false;
}

void MainWindowTest::busyCursorAndDestruction() {
    QFETCH(int, cursor);
    QFETCH(bool, busyWhileOpen);
    bool busyWhileCreating = false;
    Command entry;
    entry.name = "probe";
    entry.cursor = BusyCursor(cursor);
    entry.open = [&](QWidget* owner) {
        // Any override cursor counts while the opener runs. The shape is checked later, inside the
        // modal loop.
        busyWhileCreating = QApplication::overrideCursor() != nullptr;
        return probeWindow(owner, "Probe");
    };
    CommandTable table;
    table.add(entry);
    auto main = makeWindow(table);
    bool busy = false;
    QPointer<QWidget> shown;
    whenModal([&](QWidget& modal) {
        busy = QApplication::overrideCursor() &&
               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        shown = &modal;
        // The opener received the main window as owner, and the dialog keeps it as parent.
        QCOMPARE(modal.parentWidget(), main.get());
        modal.close();
    });
    main->ShockwaveFlash1FSCommand("probe");
    QCOMPARE(busy, busyWhileOpen);
    QCOMPARE(busyWhileCreating, BusyCursor(cursor) != BusyCursor::None);
    // No override cursor may remain after dispatch returns, whatever the mode.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(shown.isNull());
}

void MainWindowTest::failingWindowRestoresTheCursor() {
    Command entry;
    entry.name = "probe";
    entry.cursor = BusyCursor::UntilClosed;
    // The opener throws a database error instead of returning a window, so the dispatch must
    // recover, report the error and restore the cursor.
    entry.open = [](QWidget*) -> QDialog* { throw store::DbError("no such table: tab_rz"); };
    CommandTable table;
    table.add(entry);
    QTemporaryDir state;
    // The log file is then expected inside this temporary folder, where the test can read it.
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    auto main = makeWindow(table);
    main->ShockwaveFlash1FSCommand("probe");
    // Unset before the checks, so later tests do not write into a folder that is removed when this
    // test ends.
    qunsetenv("XDG_STATE_HOME");
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].page, 2);
    // The learner reads Chinese; SQLite's English goes to the log file only.
    QCOMPARE(m_messages[0].text,
             QString("读写题库时出现错误，操作没有完成。详细信息已记入日志文件。"));
    QFile log(state.filePath("tessaro/tessaro.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("no such table: tab_rz"));
    QVERIFY(main->isVisible());
}

void MainWindowTest::answerTimeModeRearrangesTheSettingsWindow() {
    // A copy of the standard "sztime" entry keeps its other fields, such as the settings mode.
    // Only the opener is replaced.
    Command answerTimes = *app::standardCommands().find("sztime");
    answerTimes.open = [](QWidget* owner) {
        // The stub carries the real window's object name and child names, and puts every child at
        // 9,136 with size 71 × 26. Any move or hide the main window applies is then plain to see.
        QDialog* dialog = probeWindow(owner, "TFrmConfig");
        dialog->resize(364, 312);
        for (const char* name : {"Label1", "Label5", "RxSwitch1", "FlatComboBox1", "Label4",
                                 "ScrollBox1", "epFocusButton3"}) {
            auto* child = new QWidget(dialog);
            child->setObjectName(name);
            child->setGeometry(9, 136, 71, 26);
        }
        return dialog;
    };
    CommandTable table;
    table.add(answerTimes);
    auto main = makeWindow(table);
    whenModal([](QWidget& modal) {
        // Expected after the rearrangement: four children hidden, Label4 moved to y 4, ScrollBox1
        // stretched to 9,22 with size 71 × 110, and the button moved to 280,137.
        for (const char* hidden : {"Label1", "Label5", "RxSwitch1", "FlatComboBox1"})
            QVERIFY(modal.findChild<QWidget*>(hidden)->isHidden());
        QCOMPARE(modal.findChild<QWidget*>("Label4")->y(), 4);
        QCOMPARE(modal.findChild<QWidget*>("ScrollBox1")->geometry(), QRect(9, 22, 71, 110));
        QCOMPARE(modal.findChild<QWidget*>("epFocusButton3")->pos(), QPoint(280, 137));
        modal.close();
    });
    main->ShockwaveFlash1FSCommand("sztime");
}

void MainWindowTest::thePaperKindSatReachesTheWindowsOpenedNext() {
    // A kind-2 paper sat from the menu makes kind 2 the one the exam settings and the answer
    // times speak of; answer times saved there reach the main window, which hands them on.
    m_bank->exec("delete from tab_tx2");
    // The answer times are the type rows' time column multiplied by 600: 1.0 gives 600 and 5.0
    // gives 3000.
    m_bank->exec("insert into tab_tx2 (A1, B1, B2, B3, time) values (61, '单选', 10, 1, 1.0), "
                 "(71, '简答', 2, 10, 5.0)");
    // The generator opens nothing, so sitting "mnks2" changes only the paper kind and the answer
    // times it loads.
    auto main = makeWindow(app::standardCommands(), [](QWidget*, int) {});
    QCOMPARE(main->context().paperKind, 1);
    main->ShockwaveFlash1FSCommand("mnks2");
    QCOMPARE(main->context().paperKind, 2);
    QCOMPARE(main->context().answerTimes.intervals, (std::vector<int>{600, 3000}));

    int settingsKind = 0;
    whenModal([&](QWidget& modal) {
        if (auto* settings = qobject_cast<exam::ui::ExamSettingsWindow*>(&modal))
            settingsKind = settings->settings().paperKind();
        modal.close();
    });
    main->ShockwaveFlash1FSCommand("szks");
    QCOMPARE(settingsKind, 2);

    QString caption;
    int fields = 0;
    whenModal([&](QWidget& modal) {
        caption = modal.findChild<QLabel*>("Label4")->text();
        auto* config = qobject_cast<planning::ui::ConfigWindow*>(&modal);
        QVERIFY(config);
        fields = int(config->timeFields().size());
        // Ctrl+A selects the whole first field, and typing "2.5" replaces it. After the save
        // button, the first interval becomes 2.5 × 600 = 1500 while the second stays 3000.
        QTest::keyClick(config->timeFields()[0], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(config->timeFields()[0], "2.5");
        QTest::mouseClick(modal.findChild<QAbstractButton*>("epFocusButton3"), Qt::LeftButton);
    });
    main->ShockwaveFlash1FSCommand("sztime");
    QCOMPARE(caption, QString("答题时间设置（第 2 类模拟试卷）"));
    QCOMPARE(fields, 2);
    QCOMPARE(main->context().answerTimes.intervals, (std::vector<int>{1500, 3000}));
}

void MainWindowTest::pagesOpenWithTheDesktop_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("page");
    QTest::newRow("fg") << "fg"
                        << "htm/法规汇编.htm";
    QTest::newRow("lxfs") << "lxfs"
                          << "htm/发行站及专业书店联系方式.htm";
    QTest::newRow("help") << "help"
                          << "htm/帮助.htm";
}

void MainWindowTest::pagesOpenWithTheDesktop() {
    // The pages show in a window of the program's own, with or without a desktop handler.
    QFETCH(QString, command);
    QFETCH(QString, page);
    UrlCatcher catcher;
    // Every file URL passed to the desktop now lands in the catcher. An empty list afterwards
    // shows the page never left the program.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    auto main = makeWindow();
    main->ShockwaveFlash1FSCommand(command);
    // Removed before the checks, so a failure does not leave the handler set for later tests.
    QDesktopServices::unsetUrlHandler("file");
    QVERIFY(catcher.urls.isEmpty());
    // The page window is a child of the main window and is not modal, since dispatch has already
    // returned while the window is still visible.
    auto* window = main->findChild<QDialog*>("PageWindow");
    QVERIFY(window && window->isVisible());
    auto* text = window->findChild<QTextBrowser*>("PageText");
    QVERIFY(text);
    const QString file = text->source().toLocalFile();
    // The browser's source must be exactly the asset path of the row's page inside the program
    // folder.
    QCOMPARE(file, ui::assetPath(store::location::findAppDir(), page));
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    QVERIFY(!text->toPlainText().trimmed().isEmpty());
    QVERIFY(!window->windowTitle().isEmpty());
    window->close();
}

void MainWindowTest::aboutWindowShowsItsPictureAndCloses() {
    auto main = makeWindow();
    bool checked = false;
    whenModal([&](QWidget& modal) {
        QCOMPARE(modal.objectName(), QString("TFrmAbout"));
        QCOMPARE(modal.windowTitle(), QString("关于"));
        QCOMPARE(modal.size(), QSize(395, 266));
        auto* picture = modal.findChild<QLabel*>("Image1");
        QVERIFY(picture && !picture->pixmap().isNull());
        auto* close = modal.findChild<QPushButton*>("epEfTrBtn1");
        QVERIFY(close);
        QCOMPARE(close->text(), QString("关 闭"));
        checked = true;
        // After the interval in which a click may be the tail of the opening double-click.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        QTest::mouseClick(close, Qt::LeftButton);
    });
    main->ShockwaveFlash1FSCommand("about");
    QVERIFY(checked);
    // The close button must end the modal window, so none is active once dispatch returns.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void MainWindowTest::smallWindowsOverTheMenuWearTheFrame_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("about") << "about"
                           << "TFrmAbout";
    QTest::newRow("upgrade") << "sj"
                             << "Tfrmstxz";
}

void MainWindowTest::smallWindowsOverTheMenuWearTheFrame() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    auto main = makeWindow();
    QStringList problems;
    whenModal([&](QWidget& modal) {
        QCOMPARE(modal.objectName(), window);
        // Every pixel of the outer edge is the frame's colour, whatever lies inside.
        const QImage picture = modal.grab().toImage();
        const QColor frame = QColor::fromRgb(ui::kWindowFrameRgb);
        const int w = picture.width(), h = picture.height();
        // Every seventh pixel is sampled along the top and bottom rows, then down the left and
        // right columns. A 395-pixel width samples x = 0, 7, …, 392.
        for (int x = 0; x < w; x += 7)
            for (int y : {0, h - 1})
                if (picture.pixelColor(x, y) != frame)
                    problems << QString("(%1,%2)").arg(x).arg(y);
        for (int y = 0; y < h; y += 7)
            for (int x : {0, w - 1})
                if (picture.pixelColor(x, y) != frame)
                    problems << QString("(%1,%2)").arg(x).arg(y);
        // On the screen, as the other windows.
        if (!modal.screen()->availableGeometry().contains(modal.frameGeometry()))
            problems << "off the screen";
        modal.close();
    });
    main->ShockwaveFlash1FSCommand(command);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(' ')));
}

void MainWindowTest::exitCheck_data() {
    QTest::addColumn<int>("planMark");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("answers"); // -1: no log row today
    QTest::addColumn<QString>("studyTime");
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("closes");
    const int question = QMessageBox::Question, information = QMessageBox::Information;
    // Plan mark 0 measures the answers against the amount, mark 1 measures today's study time
    // against the minutes, and mark 3 shows no message and keeps the window.
    QTest::newRow("50 of 50 answers") << 0 << 50 << 60 << 50 << "" << int(QMessageBox::Ok)
                                      << "恭喜完成今日学习计划！" << information << true;
    QTest::newRow("49 of 50, cancel") << 0 << 50 << 60 << 49 << "" << int(QMessageBox::Cancel)
                                      << "还未完成今日学习计划，要退出吗？" << question << false;
    QTest::newRow("49 of 50, ok") << 0 << 50 << 60 << 49 << "" << int(QMessageBox::Ok)
                                  << "还未完成今日学习计划，要退出吗？" << question << true;
    // One answer over the amount gives the over-target advice, not the plain congratulation.
    QTest::newRow("51 of 50") << 0 << 50 << 60 << 51 << "" << int(QMessageBox::Ok)
                              << "超额完成学习计划，要注意休息呦！" << information << true;
    // Five hundred answers do not count under plan mark 1: one second short of 60 minutes is still
    // unfinished.
    QTest::newRow("59:59 of 60 minutes")
        << 1 << 50 << 60 << 500 << "00:59:59" << int(QMessageBox::Cancel)
        << "还未完成今日学习计划，要退出吗？" << question << false;
    QTest::newRow("61 of 60 minutes") << 1 << 50 << 60 << 0 << "01:01:00" << int(QMessageBox::Ok)
                                      << "超额完成学习计划，要注意休息呦！" << information << true;
    // With no row for today, a target of zero counts as met and a target of 50 counts as not met.
    QTest::newRow("no row, target 0") << 0 << 0 << 60 << -1 << "" << int(QMessageBox::Ok)
                                      << "恭喜完成今日学习计划！" << information << true;
    QTest::newRow("no row, target 50") << 0 << 50 << 60 << -1 << "" << int(QMessageBox::Cancel)
                                       << "还未完成今日学习计划，要退出吗？" << question << false;
    QTest::newRow("unknown plan kind")
        << 3 << 50 << 60 << 10 << "" << int(QMessageBox::Ok) << "" << 0 << false;
}

void MainWindowTest::exitCheck() {
    QFETCH(int, planMark);
    QFETCH(int, amount);
    QFETCH(int, minutes);
    QFETCH(int, answers);
    QFETCH(QString, studyTime);
    QFETCH(int, reply);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(bool, closes);
    m_bank->setPlan(planMark, amount, minutes);
    // A row for the day before, with large figures, must not count toward today.
    m_bank->setLog("2026-05-19", 999, "09:00:00");
    if (answers >= 0)
        m_bank->setLog("2026-05-20", answers, studyTime.toStdString());
    // Cancel answers the question by keeping the window, and Ok lets it close.
    m_systemReply = QMessageBox::StandardButton(reply);
    auto main = makeWindow();
    main->ShockwaveFlash1FSCommand("quit");
    if (message.isEmpty()) {
        QVERIFY(m_systemMessages.isEmpty());
    } else {
        QCOMPARE(m_systemMessages.size(), 1);
        QCOMPARE(m_systemMessages[0].text, message);
        QCOMPARE(m_systemMessages[0].caption, QString("提示"));
        QCOMPARE(int(m_systemMessages[0].icon), icon);
        // A question offers Ok and Cancel, and information offers only Ok.
        const auto buttons = icon == QMessageBox::Question
                                 ? (QMessageBox::Ok | QMessageBox::Cancel)
                                 : QMessageBox::StandardButtons(QMessageBox::Ok);
        QCOMPARE(m_systemMessages[0].buttons, buttons);
    }
    QCOMPARE(main->isVisible(), !closes);
}

void MainWindowTest::windowManagerCloseRunsTheExitCheck() {
    // Alt+F4 or the title-bar button: the window system's close, checked like "退出".
    QFETCH(int, planMark);
    QFETCH(int, amount);
    QFETCH(int, minutes);
    QFETCH(int, answers);
    QFETCH(QString, studyTime);
    QFETCH(int, reply);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    m_bank->setPlan(planMark, amount, minutes);
    if (answers >= 0)
        m_bank->setLog("2026-05-20", answers, studyTime.toStdString());
    m_systemReply = QMessageBox::StandardButton(reply);
    auto main = makeWindow();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    // The close event as the window system delivers it for Alt+F4 or the title-bar button.
    QCloseEvent close;
    // The event is marked spontaneous, as one from the window system would be. A plain
    // QWidget::close() would send a non-spontaneous one.
    QSpontaneKeyEvent::setSpontaneous(&close);
    qApp->notify(main.get(), &close); // as delivered, keeping it spontaneous
    // The window refuses the event at first and runs the check afterwards, so the outcome is
    // awaited below.
    QVERIFY2(!close.isAccepted(), "the close waits for the exit check");
    // QTRY_COMPARE keeps the event loop turning until the deferred check has shown its message, or
    // not.
    QTRY_COMPARE(m_systemMessages.size(), message.isEmpty() ? 0 : 1);
    // A short wait lets a close that follows an Ok answer take effect before visibility is
    // compared.
    QTest::qWait(20);
    if (!message.isEmpty())
        QCOMPARE(m_systemMessages[0].text, message);
    QCOMPARE(main->isVisible(), !closes);
}

void MainWindowTest::exitCheckWithUnreadablePlanKeepsTheWindow() {
    auto main = makeWindow();
    // Spoiled while the program runs: a bank lacking the column is refused when it is opened.
    m_bank->exec("alter table tab_plan rename column PlanMark to Unknown");
    main->ShockwaveFlash1FSCommand("quit");
    // Told in Chinese on the error page, without the database's own words; the window stays.
    QCOMPARE(m_systemMessages.size(), 0);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QString("错误"));
    QCOMPARE(m_messages[0].page, int(ui::MsgPage::Error));
    QVERIFY(!m_messages[0].text.contains("PlanMark"));
    QVERIFY(!m_messages[0].text.contains("no such column"));
    QVERIFY(main->isVisible());
}

void MainWindowTest::playMusicReportsProblems_data() {
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("message");
    // The driver name goes to the music player. "no-such-driver" fails even when only stopping,
    // while "file" fails on a missing tune or on a file that is not a tune.
    QTest::newRow("no sound output") << "no-such-driver"
                                     << "sound/乐曲01.mid" << true << "没发现声卡！";
    QTest::newRow("no sound output, stopping") << "no-such-driver"
                                               << "" << false << "没发现声卡！";
    QTest::newRow("missing tune") << "file"
                                  << "sound/乐曲99.mid" << true << "无法播放背景音乐！";
    QTest::newRow("not a tune") << "file"
                                << "pic/main.menu" << true << "无法播放背景音乐！";
}

void MainWindowTest::playMusicReportsProblems() {
    QFETCH(QString, driver);
    QFETCH(QString, file);
    QFETCH(bool, on);
    QFETCH(QString, message);
    auto main = makeWindow();
    main->setMusicPlayer(std::make_unique<app::MusicPlayer>(driver));
    // An empty row keeps a null path, which is the form used to stop.
    main->PlayMusic(file.isEmpty() ? QString() : ui::assetPath(store::location::findAppDir(), file),
                    on);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QString("提示"));
    QCOMPARE(m_messages[0].text, message);
    QCOMPARE(m_messages[0].page, 1);
    QCOMPARE(m_messages[0].buttons, 1);
    QVERIFY(!main->musicPlayer().isPlaying());
}

void MainWindowTest::playMusicPlaysAndStops() {
    // Without a SoundFont nothing can be played, so the test is skipped rather than failed.
    if (app::MusicPlayer::findSoundFont().isEmpty())
        QSKIP("no General MIDI SoundFont installed");
    auto main = makeWindow();
    main->setMusicPlayer(std::make_unique<app::MusicPlayer>("file"));
    // Tunes 01 to 06 are named with two zero-padded digits, "乐曲01.mid" up to "乐曲06.mid", and each
    // must start playing.
    for (int tune = 1; tune <= 6; ++tune) {
        main->PlayMusic(ui::assetPath(store::location::findAppDir(),
                                      QString("sound/乐曲%1.mid").arg(tune, 2, 10, QChar('0'))),
                        true);
        QVERIFY(main->musicPlayer().isPlaying());
    }
    main->PlayMusic(QString(), false);
    QVERIFY(!main->musicPlayer().isPlaying());
    QVERIFY(m_messages.isEmpty());
}

void MainWindowTest::volumeIsClampedAndApplied_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("gain");
    // Gain is (level − 1) × 0x1111 / 0xFFFF. Since 15 × 0x1111 = 0xFFFF, that is (level − 1) / 15:
    // the default level 12 gives 11/15, about 0.733.
    QTest::newRow("default") << "" << 12 << 11 * 0x1111 / double(0xFFFF);
    QTest::newRow("silent") << "1" << 1 << 0.0;
    // Stored levels are clamped to 1 through 16: 0 becomes 1 with gain 0, and 20 becomes 16 with
    // gain 1.
    QTest::newRow("below range") << "0" << 1 << 0.0;
    QTest::newRow("above range") << "20" << 16 << 1.0;
    QTest::newRow("full") << "16" << 16 << 1.0;
}

void MainWindowTest::volumeIsClampedAndApplied() {
    QFETCH(QString, stored);
    QFETCH(int, level);
    QFETCH(double, gain);
    if (!stored.isEmpty())
        m_bank->exec("insert into tab_setting (name, value) values ('VolumeLevel', '" +
                     stored.toStdString() + "')");
    auto main = makeWindow();
    QCOMPARE(main->volumeLevel(), level);
    QCOMPARE(main->musicPlayer().gain(), gain);
    // SetWaveVolume clamps the same way: 0 gives silence, and 20 gives full gain.
    main->SetWaveVolume(0);
    QCOMPARE(main->musicPlayer().gain(), 0.0);
    main->SetWaveVolume(20);
    QCOMPARE(main->musicPlayer().gain(), 1.0);
}

void MainWindowTest::showTimeWork() {
    // Type 66 with time 0.25 gives 150 seconds, next to type 61 from the bank at 900. A type with
    // no row, such as 71, falls back to 600.
    m_bank->exec("insert into tab_tx1 (A1, B1, B2, B3, time) values (66, '多选', 5, 2, 0.25)");
    auto main = makeWindow();
    QCOMPARE(main->objectName(), QString("TFrmStart"));
    QCOMPARE(main->context().paperKind, 1);
    QCOMPARE(main->context().answerTimes.typeCodes, (std::vector<int>{61, 66}));
    QCOMPARE(main->context().answerTimes.intervals, (std::vector<int>{900, 150}));
    QCOMPARE(main->context().answerTimes.intervalFor(71), 600);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Compact exactly when the screen is 800 wide or 600 high.
    QCOMPARE(main->context().compact(), screen.width() == 800 || screen.height() == 600);
    QCOMPARE(main->context().assetFolder, store::location::findAppDir());
    // The main window fills the whole screen.
    QCOMPARE(main->size(), screen);
    QVERIFY(main->findChild<app::MenuSurface*>("ShockwaveFlash1"));
}

void MainWindowTest::menuRaisesExactlyTheDispatchCommands() {
    auto main = makeWindow();
    const auto layout =
        app::MenuLayout::load(app::MenuLayout::assetFile(store::location::findAppDir()));
    QVERIFY(layout);
    QSet<QString> raised, dispatched;
    for (const QString& command : layout->commands())
        raised << command;
    for (const Command& command : main->commands().commands())
        dispatched << command.name;
    QCOMPARE(raised, dispatched);
    // The layout's list equals the set's size only if no command appears twice in the file.
    QCOMPARE(int(layout->commands().size()), int(raised.size())); // each command once
    for (app::MenuTile* tile : main->menuSurface()->tiles()) {
        QVERIFY(tile->isVisible());
        QVERIFY(tile->isEnabled());
        QVERIFY(!tile->accessibleName().isEmpty());
    }
}

void MainWindowTest::menuCaptionsComeFromTheBank() {
    // A stored paper title replaces the caption of "mnks2". Deleting subject 4 leaves "lx4"
    // without a subject, so its tile must be disabled.
    m_bank->exec("insert into tab_setting (name, value) values ('PaperTitle2', '采购合同实务卷')");
    m_bank->exec("delete from tab_kmmc where C1 = '4'");
    auto main = makeWindow();
    app::MenuSurface* surface = main->menuSurface();
    QCOMPARE(surface->tileFor("lx")->text(), QString("项目管理基础"));
    QCOMPARE(surface->tileFor("lx5")->text(), QString("法规"));
    QCOMPARE(surface->tileFor("mnks2")->text(), QString("采购合同实务卷"));
    QVERIFY(!surface->tileFor("mnks")->text().isEmpty());
    QVERIFY2(!surface->tileFor("lx4")->isEnabled(), "a subject the bank lacks cannot be chosen");
}

void MainWindowTest::menuIsUsableByKeyboard() {
    CommandTable table;
    QStringList ran;
    const CommandTable standard = app::standardCommands();
    // Each command only records its name here, so keys and clicks can be traced without opening
    // windows.
    for (Command entry : standard.commands()) {
        entry.open = {};
        entry.action = [&ran, name = entry.name](MainWindow&) { ran << name; };
        table.add(entry);
    }
    auto main = makeWindow(table);
    // Key events reach the focused tile only while the window is active.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    app::MenuSurface* surface = main->menuSurface();
    app::MenuTile* first = surface->tileFor("lx");
    first->setFocus();
    // Down goes from "lx" to "lx2", and Right then goes to "mnks2", which shows the arrows follow
    // the tile grid.
    QTest::keyClick(first, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), surface->tileFor("lx2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), surface->tileFor("mnks2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(ran, QStringList{"mnks2"});
    // Focus stays on "mnks2", so Space raises it a second time.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(ran.size(), 2);
    QTest::mouseClick(surface->tileFor("about"), Qt::LeftButton);
    QCOMPARE(ran.last(), QString("about"));
    // Escape raises "quit" from wherever the focus is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(ran.last(), QString("quit"));
}

void MainWindowTest::menuTilesShowTheirTextWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
}

void MainWindowTest::menuTilesShowTheirTextWhole() {
    QFETCH(QSize, size);
    // The demo bank's names of subjects and paper kinds, the longest there are.
    const char* subjects[] = {"项目管理基础（演示）", "范围、进度与成本管理（演示）",
                              "质量与风险管理（演示）", "采购与合同管理实务（演示）",
                              "沟通、资源与职业道德（演示）"};
    // The five subject names and the five paper titles are set to the longest the demo bank has,
    // so any tile that can cut its text will.
    for (int i = 0; i < 5; ++i)
        m_bank->exec("update tab_kmmc set C2 = '" + std::string(subjects[i]) + "' where C1 = '" +
                     std::to_string(i + 1) + "'");
    const char* titles[] = {"综合知识模拟卷（演示）", "采购合同实务自评卷（演示）",
                            "质量风险辨析与简述阅读卷（演示）", "综合案例分析阅读卷（演示）",
                            "质量风险论述阅读卷（演示）"};
    for (int kind = 1; kind <= 5; ++kind)
        m_bank->exec("insert into tab_setting (name, value) values ('PaperTitle" +
                     std::to_string(kind) + "', '" + titles[kind - 1] + "')");
    auto main = makeWindow();
    main->resize(size);
    app::MenuSurface* surface = main->menuSurface();
    // The layout follows the resize through the event loop, so the size is polled.
    QTRY_COMPARE(surface->size(), size);
    QCOMPARE(surface->tileFor("lx2")->text(), QString(subjects[1]));
    QCOMPARE(surface->tileFor("mnks3")->text(), QString(titles[2]));
    QStringList cut;
    for (app::MenuTile* tile : surface->tiles()) {
        // whole is false when the caption had to be cut. Cut tiles are gathered so a failure names
        // them all.
        const app::MenuTile::TextLayout text = tile->textLayout();
        if (!text.whole)
            cut << tile->text();
        // Caption and detail stand within the tile, one above the other.
        QVERIFY2(QRectF(tile->rect()).contains(text.captionBox), qPrintable(tile->text()));
        if (!text.detailBox.isEmpty()) {
            QVERIFY2(QRectF(tile->rect()).contains(text.detailBox), qPrintable(tile->text()));
            QVERIFY(text.detailBox.top() >= text.captionBox.bottom());
        }
        // Every tile has room for its detail line as well.
        if (!tile->detail().isEmpty())
            QVERIFY2(!text.detailBox.isEmpty(), qPrintable(tile->text() + " shows no detail"));
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    // The forecast heading carries the longest title too, and must still fit whole.
    surface->setForecast({QString("考试预测 · ") + titles[2], "72", "及格把握 63%"});
    QVERIFY(surface->forecastHeadingWhole());
}

void MainWindowTest::menuTilesTellTheirShortcuts() {
    auto main = makeWindow();
    app::MenuSurface* surface = main->menuSurface();
    // Each tile's tooltip must name its shortcut and repeat the tile's text.
    const QList<std::pair<QString, QString>> keys = {
        {"lx", "Ctrl+1"},   {"lx2", "Ctrl+2"},  {"lx3", "Ctrl+3"},  {"lx4", "Ctrl+4"},
        {"lx5", "Ctrl+5"},  {"jrfx", "Ctrl+R"}, {"ss", "Ctrl+F"},   {"mnks", "Alt+1"},
        {"mnks2", "Alt+2"}, {"mnks3", "Alt+3"}, {"mnks4", "Alt+4"}, {"mnks5", "Alt+5"},
        {"ksyc", "Alt+6"},  {"sc", "Ctrl+6"},   {"help", "F1"}};
    for (const auto& [command, key] : keys) {
        app::MenuTile* tile = surface->tileFor(command);
        QVERIFY2(tile, qPrintable(command));
        QVERIFY2(tile->toolTip().contains(key), qPrintable(command + ": " + tile->toolTip()));
        QVERIFY2(tile->toolTip().contains(tile->text()), qPrintable(tile->toolTip()));
    }
}

void MainWindowTest::countdown_data() {
    QTest::addColumn<QString>("examDate");
    QTest::addColumn<QString>("text");
    // Days run from the clock's fixed day: a week later shows 7, the same day shows the good-luck
    // line, and an earlier day shows the exam as over.
    QTest::newRow("a week") << "2026-05-27"
                            << "距离考试还有 7 天";
    QTest::newRow("today") << "2026-05-20"
                           << "祝考试成功！";
    QTest::newRow("past") << "2026-05-01"
                          << "考试已结束！";
    // A day more than 999 days away still shows 999.
    QTest::newRow("far") << "2030-01-01"
                         << "距离考试还有 999 天";
    // An empty exam date shows the line for a plan without a date.
    QTest::newRow("none") << ""
                          << "尚未设定考试日期";
}

void MainWindowTest::countdown() {
    QFETCH(QString, examDate);
    QFETCH(QString, text);
    m_bank->setPlan(0, 50, 60, examDate.toStdString());
    auto main = makeWindow();
    QCOMPARE(main->menuSurface()->countdownText(), text);
}

void MainWindowTest::countdownFollowsThePlanWindow() {
    m_bank->setPlan(0, 50, 60, "2026-06-19");
    Command plan;
    plan.name = "szjh";
    // The opener moves the exam date through the module's own connection. The countdown must be
    // read again once the window closes, changing from 30 days to 7.
    plan.open = [this](QWidget* owner) {
        m_module->db().exec("update tab_plan set ExamDate = '2026-05-27'");
        return probeWindow(owner, "TFrmplan");
    };
    CommandTable table;
    table.add(plan);
    auto main = makeWindow(table);
    QCOMPARE(main->menuSurface()->countdownText(), QString("距离考试还有 30 天"));
    whenModal([](QWidget& modal) { modal.close(); });
    main->ShockwaveFlash1FSCommand("szjh");
    QCOMPARE(main->menuSurface()->countdownText(), QString("距离考试还有 7 天"));
}

void MainWindowTest::forecastFollowsTheAnswers() {
    m_bank->setPlan(0, 50, 60, "2026-06-19");
    // One type, 61, draws 50 questions. All 60 questions sit in chapter 300101 of that type.
    m_bank->exec("delete from tab_tx1; insert into tab_tx1 (A1, B1, B2, B3, time) values "
                 "(61, '单选', 50, 1, 1.0);");
    for (int i = 1; i <= 60; ++i)
        m_bank->exec("insert into tab_answ (A1, A2, A10, A13, F1) values ('Q" + std::to_string(i) +
                     "', 'A', '300101', 61, 0)");
    Command practice;
    practice.name = "lx3";
    practice.open = [this](QWidget* owner) {
        // Forty questions answered today, thirty of them right.
        m_module->db().exec("update tab_answ set E1 = '2026-05-20', E3 = 1, "
                            "E2 = case when rowid % 4 = 0 then 'B' else 'A' end, "
                            "E4 = case when rowid % 4 = 0 then -3 else 0 end where rowid <= 40");
        return probeWindow(owner, "TFrmkmmc");
    };
    CommandTable table;
    table.add(practice);
    auto main = makeWindow(table);
    // No answers yet, so the card has no heading.
    QVERIFY2(main->menuSurface()->forecastCard().heading.isEmpty(), "nothing answered yet");
    whenModal([](QWidget& modal) { modal.close(); });
    main->ShockwaveFlash1FSCommand("lx3");
    const auto& card = main->menuSurface()->forecastCard();
    QCOMPARE(card.heading, QString("考试预测 · 综合知识模拟试卷"));
    // 49 questions drawn (one held back) at about 75 % right.
    QVERIFY2(card.figure.toInt() >= 33 && card.figure.toInt() <= 39, qPrintable(card.figure));
    QVERIFY2(card.line.contains("分 · 及格 "), qPrintable(card.line));
    QVERIFY(main->menuSurface()->accessibleDescription().contains("考试预测 · 综合知识模拟试卷："));
}

void MainWindowTest::forecastShowsOnceTheMenuIsPainted() {
    m_bank->setPlan(0, 50, 60, "2026-06-19");
    m_bank->exec("delete from tab_tx1; insert into tab_tx1 (A1, B1, B2, B3, time) values "
                 "(61, '单选', 50, 1, 1.0);");
    for (int i = 1; i <= 60; ++i)
        m_bank->exec("insert into tab_answ (A1, A2, A10, A13, F1, E1, E2, E3, E4) values ('Q" +
                     std::to_string(i) + "', 'A', '300101', 61, 0, '2026-05-20', 'A', 1, 0)");
    // An empty command table leaves only the bank's answers, which are already there. The forecast
    // appears after the first paint, so it is polled.
    auto main = makeWindow({});
    QTRY_COMPARE(main->menuSurface()->forecastCard().heading,
                 QString("考试预测 · 综合知识模拟试卷"));
    QVERIFY2(main->menuSurface()->forecastCard().figure.toInt() > 0,
             qPrintable(main->menuSurface()->forecastCard().figure));
}

void MainWindowTest::menuLayoutRejectsBrokenFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    // Each broken row lacks something the loader requires: valid JSON, a whole document, sections,
    // or a command or caption on an item.
    QTest::newRow("not json") << QByteArray("<menu/>") << false;
    QTest::newRow("cut short") << QByteArray(R"({"sections": [{"items": [)") << false;
    QTest::newRow("no sections") << QByteArray(R"({"title": "Tessaro"})") << false;
    QTest::newRow("item without command")
        << QByteArray(R"({"sections": [{"items": [{"caption": "学习计划"}]}]})") << false;
    QTest::newRow("item without caption")
        << QByteArray(R"({"sections": [{"items": [{"command": "szjh"}]}]})") << false;
    // The section item here is fine. The footer item lacks a command, and that alone makes the
    // file invalid.
    QTest::newRow("footer item without command")
        << QByteArray(R"({"sections": [{"items": [{"command": "lx", "subject": 1}]}],
                         "footer": [{"caption": "退出"}]})")
        << false;
    // An item with a subject may leave out its caption.
    QTest::newRow("subject names its caption")
        << QByteArray(R"({"sections": [{"items": [{"command": "lx", "subject": 1}]}]})") << true;
}

void MainWindowTest::menuLayoutRejectsBrokenFiles() {
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    QFile file(dir.filePath("main.menu"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QString error;
    // The error text is filled exactly when loading fails, so its emptiness matches the row's
    // validity.
    const auto layout = app::MenuLayout::load(file.fileName(), &error);
    QCOMPARE(layout.has_value(), valid);
    QCOMPARE(error.isEmpty(), valid);
}

// QTEST_MAIN builds the QApplication the widgets need. The moc include is required because the
// Q_OBJECT classes are declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
