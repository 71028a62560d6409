/*
 * Drives the program's start-up path in this process and, through the built binary, in a second
 * process. It checks that refused starts end with exactly one system message and no window. It
 * checks that the single-instance guard sends a second start away with exit code 0 and brings the
 * running copy's window, or its modal dialog, to the front. It also checks that a leftover socket
 * file blocks nothing. System messages go to a hook so each test can read what would have been
 * shown. The instance socket lives in a private runtime folder that is set before any test runs.
 */
#include "app/StartUp.h"

#include "TestBank.h"
#include "app/InstanceGuard.h"
#include "ui/SystemMessage.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <iostream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tessaro;

namespace {

// True while any top-level widget is shown; a refused start must leave this false.
bool anyVisibleWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

/// Leaves a socket file behind without anyone listening on it, as a crashed copy does.
bool leaveStaleSocket(const QString& path) {
    // Binding creates the socket file on disk. Closing it without ever listening leaves that file
    // behind with nobody accepting on it, which is how a crashed copy leaves things.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // sun_path must hold the name plus a terminating zero, which the zero-initialised address
    // supplies. A name that long, or a failed socket(), reports failure.
    if (fd < 0 || name.size() >= int(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    // Success needs both the bind and the file it left behind.
    return bound && QFile::exists(path);
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedStarts_data();
    void refusedStarts();
    void secondProcessEndsAndTheFirstComesToTheFront();
    void modalWindowOfTheRunningCopyComesToTheFront();
    void staleSocketDoesNotBlockTheNextStart();
    void nothingListeningMeansNoOtherInstance();

private:
    // Holds the runtime folder for the whole run; its path becomes XDG_RUNTIME_DIR, and the
    // guard's server name is expected to lie inside it.
    QTemporaryDir m_runtime;
    // Holds the system messages captured by the hook; it is cleared before each test.
    QList<ui::SystemMessageCall> m_messages;
};

void StartUpTest::initTestCase() {
    // Test mode keeps the standard paths away from the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    // A private runtime folder: the instance socket of this test never meets a real copy's.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    // Limits the folder to its owner, as a runtime folder normally is.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void StartUpTest::init() {
    m_messages.clear();
    // Records every system message and answers it with Ok, so no dialog ever blocks the test.
    ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
        m_messages << call;
        return QMessageBox::Ok;
    });
}

void StartUpTest::cleanup() {
    // Removes the hook and the asset folder override so neither reaches the next test.
    ui::setSystemMessageHook({});
    qunsetenv("TESSARO_APPDIR");
}

void StartUpTest::refusedStarts_data() {
    QTest::addColumn<QString>("bank");   // "missing", "not a bank" or "good"
    QTest::addColumn<QString>("appDir"); // "" the real one, "empty" or "broken menu"
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    // A missing bank and a file that is not a database both end in the same critical error. A
    // sound bank with a missing or cut-off menu asset ends in a warning instead.
    QTest::newRow("missing bank") << "missing"
                                  << ""
                                  << "错误"
                                  << "无法连接数据库！" << int(QMessageBox::Critical);
    QTest::newRow("not a bank") << "not a bank"
                                << ""
                                << "错误"
                                << "无法连接数据库！" << int(QMessageBox::Critical);
    QTest::newRow("menu asset missing") << "good"
                                        << "empty"
                                        << "提示"
                                        << "请安装Flash6插件文件！" << int(QMessageBox::Warning);
    QTest::newRow("menu asset broken") << "good"
                                       << "broken menu"
                                       << "提示"
                                       << "请安装Flash6插件文件！" << int(QMessageBox::Warning);
}

void StartUpTest::refusedStarts() {
    QFETCH(QString, bank);
    QFETCH(QString, appDir);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, icon);
    testing::TestBank good;
    QTemporaryDir scratch;
    app::StartOptions options;
    if (bank == "missing") {
        // The bank path lies in a folder that is never created, so nothing exists at it.
        options.bank = scratch.filePath("moved-away/bank.sqlite");
    } else if (bank == "not a bank") {
        QFile file(scratch.filePath("bank.sqlite"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a database");
        options.bank = file.fileName();
    } else {
        options.bank = good.path();
    }
    if (!appDir.isEmpty()) {
        // Points TESSARO_APPDIR at a fresh assets folder whose pic subfolder starts empty, so the
        // menu asset is not found there.
        QDir(scratch.path()).mkpath("assets/pic");
        qputenv("TESSARO_APPDIR", QFile::encodeName(scratch.filePath("assets")));
        if (appDir == "broken menu") {
            QFile menu(scratch.filePath("assets/pic/main.menu"));
            QVERIFY(menu.open(QIODevice::WriteOnly));
            // Cuts the menu file off in the middle of an object, so the file exists but cannot be
            // parsed.
            menu.write("{ \"sections\": [ { \"items\": [ { \"caption\": ");
        }
    }
    std::ostringstream errors;
    // Redirects std::cerr into a string for the run and restores it straight after, so the logged
    // reason can be searched.
    std::streambuf* standardError = std::cerr.rdbuf(errors.rdbuf());
    const int code = app::runTessaro(*qApp, options);
    std::cerr.rdbuf(standardError);
    QVERIFY(code != 0);
    if (bank != "good") // the reason names the bank file
        QVERIFY2(errors.str().find(options.bank->toStdString()) != std::string::npos,
                 errors.str().c_str());
    // Requires exactly one message, with the expected caption, text and icon.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, caption);
    QCOMPARE(m_messages[0].text, text);
    QCOMPARE(int(m_messages[0].icon), icon);
    QVERIFY2(!anyVisibleWindow(), "a refused start leaves no window");
    if (bank == "missing")
        QVERIFY2(!QFile::exists(*options.bank), "no bank is created in its place");
}

void StartUpTest::secondProcessEndsAndTheFirstComesToTheFront() {
    // This process acts as the running copy. Its guard listens on the shared server name before
    // the second process starts.
    app::InstanceGuard running;
    QVERIFY(running.listen());
    QWidget mainWindow;
    mainWindow.setWindowTitle("Tessaro");
    // Minimises the window first, so that being restored shows the activation took effect.
    mainWindow.showMinimized();
    QVERIFY(mainWindow.isMinimized());
    running.setMainWindow(&mainWindow);
    QSignalSpy asked(&running, &app::InstanceGuard::activationRequested);

    QProcess second;
    // The second copy gets a bank path that does not exist. Exit code 0 therefore shows it stepped
    // back on finding the running copy before it ever tried to open the bank.
    second.start(TESSARO_BINARY, {"--bank", "/nonexistent/bank.sqlite"});
    QVERIFY(second.waitForStarted());
    // Waits up to 20 seconds for the child to finish.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0); // it neither opened the bank nor complained about it
    // Exactly one activation request arrived, and it restored the minimised window.
    QCOMPARE(asked.count(), 1);
    QVERIFY(!mainWindow.isMinimized());
    QVERIFY(mainWindow.isVisible());
}

void StartUpTest::modalWindowOfTheRunningCopyComesToTheFront() {
    // Calls raiseTopWindow directly here, with no listening and no second process.
    app::InstanceGuard running;
    QWidget mainWindow;
    mainWindow.show();
    running.setMainWindow(&mainWindow);
    QDialog modal(&mainWindow);
    modal.setObjectName("TFrmLxxt");
    modal.setModal(true);
    modal.show();
    // The dialog must be the active modal widget before the main window is minimised and another
    // window takes focus.
    QTRY_COMPARE(QApplication::activeModalWidget(), &modal);
    mainWindow.showMinimized();
    QWidget other;
    other.show();
    other.activateWindow();
    // With a modal dialog open, raising must restore the main window and activate the dialog
    // rather than the main window.
    running.raiseTopWindow();
    QVERIFY(!mainWindow.isMinimized());
    QVERIFY(modal.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &modal);
}

void StartUpTest::staleSocketDoesNotBlockTheNextStart() {
    // The server name is a file path inside the private runtime folder, so the test can delete it
    // and plant a stale socket in its place.
    const QString name = app::InstanceGuard::serverName();
    QVERIFY(name.startsWith(m_runtime.path()));
    QFile::remove(name);
    QVERIFY(leaveStaleSocket(name));
    app::InstanceGuard next;
    // Connecting to the stale file finds nobody within 500 ms. The new guard can then listen on
    // the same name.
    QVERIFY(!next.FindOtherInstance(500));
    QVERIFY(next.listen());
    QProcess later;
    // A later process must find this new guard rather than the stale file.
    later.start(TESSARO_BINARY, {"--bank", "/nonexistent/bank.sqlite"});
    QVERIFY(later.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 20000);
    QCOMPARE(later.exitCode(), 0); // the new copy is found, so the later one steps back
}

void StartUpTest::nothingListeningMeansNoOtherInstance() {
    // With no socket file at all, the lookup also reports no other instance.
    QFile::remove(app::InstanceGuard::serverName());
    app::InstanceGuard alone;
    QVERIFY(!alone.FindOtherInstance(500));
}

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
