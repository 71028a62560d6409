// The program's side of keeping the learner's bank: a refused bank replaced by the newest
// snapshot on request, and a practice run ended by SIGTERM that loses nothing.
#include "TestBank.h"
#include "app/SignalShutdown.h"
#include "app/StartUp.h"
#include "practice/ChapterNavigator.h"
#include "practice/ui/PracticeWindow.h"
#include "store/Backups.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/SharedValues.h"
#include "ui/SystemMessage.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <filesystem>

using namespace tessaro;
namespace fs = std::filesystem;

class SafeRunTest : public QObject {
    Q_OBJECT
private:
    QList<ui::SystemMessageCall> m_messages;
    QTemporaryDir m_runtime;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void init() {
        m_messages.clear();
        store::shared() = store::SharedValues{};
    }
    void cleanup() { ui::setSystemMessageHook({}); }

    void aRefusedBankIsReplacedByTheNewestSnapshotWhenTheLearnerAgrees() {
        testing::TestBank bank;
        const fs::path path = bank.path().toStdString();
        const fs::path folder = path.parent_path() / "backups";
        QCOMPARE(QString::fromStdString(store::backups::takeOfFile(path, folder).error), QString());
        bank.exec("drop table tab_setting");
        ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
            m_messages << call;
            return QMessageBox::Yes;
        });
        // Once the program runs on the restored bank, end it as a logout would.
        QTimer::singleShot(300, [] { std::raise(SIGTERM); });
        app::StartOptions options;
        options.bank = bank.path();
        QCOMPARE(app::runTessaro(*qApp, options), 0);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, QString("无法连接数据库！"));
        QVERIFY2(m_messages[0].informative.contains("缺少") &&
                     m_messages[0].informative.contains("有一份自动备份"),
                 qPrintable(m_messages[0].informative));
        QVERIFY(fs::exists(path.string() + ".refused"));
        store::DataModule reopened(path);
        QVERIFY2(reopened.Connected(), reopened.connectError().c_str());
    }

    void aBankInUseIsRefusedWithoutAnOffer() {
        testing::TestBank bank;
        const fs::path path = bank.path().toStdString();
        store::backups::takeOfFile(path, path.parent_path() / "backups");
        store::DataModule holder(path);
        QVERIFY(holder.Connected());
        ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
            m_messages << call;
            return QMessageBox::Yes;
        });
        app::StartOptions options;
        options.bank = bank.path();
        QCOMPARE(app::runTessaro(*qApp, options), 1);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].informative.contains(
            QString::number(QCoreApplication::applicationPid())));
        QVERIFY(!m_messages[0].informative.contains("备份"));
        QCOMPARE(m_messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void sigtermDuringPracticeKeepsTheAnswerAndTheStudyTime() {
        QTemporaryDir dir;
        const fs::path path = dir.filePath("bank.sqlite").toStdString();
        fs::copy_file(TESSARO_DEMO_BANK, path);
        store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 20);
        store::ScopedClock scope(clock);
        {
            store::DataModule module(path);
            QVERIFY(module.Connected());
            store::shared().AppDir = TESSARO_TEST_SHARE_DIR;
            practice::ChapterNavigator navigator(module);
            navigator.refresh();
            int row = 0;
            while (navigator.startPractice(practice::PracticeMode::NewQuestions) !=
                   practice::ChapterNavigator::Start::Ready)
                navigator.setCurrent(++row);
            app::SignalShutdown shutdown;
            practice::ui::PracticeWindow window(module);
            QVERIFY(window.LoadQuestionList(navigator.practiceList()));
            const std::string id = window.session().rowAt(1).A1;
            QTimer::singleShot(100, [&] {
                QTest::keyClick(&window, Qt::Key_B);
                clock.advance(std::chrono::seconds(95));
                std::raise(SIGTERM);
            });
            window.exec();
            QVERIFY(shutdown.running());
            QCOMPARE(QString::fromStdString(
                         module.db()
                             .scalarText("select E2 from tab_answ where A1 = '" + id + "'")
                             .value_or("")),
                     QString("B"));
            QCOMPARE(QString::fromStdString(
                         module.db().scalarText("select D1 from tab_rz").value_or("")),
                     QString("00:01:35"));
        }
        QVERIFY(!fs::exists(path.string() + "-wal"));
    }
};

QTEST_MAIN(SafeRunTest)
#include "SafeRunTest.moc"
