// The program's side of keeping the learner's bank: a refused bank replaced by the newest
// snapshot on request, and a practice run ended by SIGTERM that loses nothing.
#include "GuiTestKit.h"
#include "PageDamage.h"
#include "SnapshotFiles.h"
#include "TestBank.h"
#include "WindowContext.h"
#include "app/SignalShutdown.h"
#include "app/StartUp.h"
#include "practice/ChapterNavigator.h"
#include "practice/ui/PracticeWindow.h"
#include "store/Backups.h"
#include "store/BackupsCompression.h"
#include "store/BankIntegrity.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/SearchIndex.h"
#include "ui/SystemMessage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <filesystem>

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

/// A copy of the demo bank in a temporary folder, opened once so that it has its journal mode.
fs::path demoCopy(const QTemporaryDir& dir) {
    // copy_file throws if the target exists, so each call needs a fresh temporary folder.
    const fs::path path = dir.filePath("bank.sqlite").toStdString();
    fs::copy_file(TESSARO_DEMO_BANK, path);
    // The DataModule is a temporary, so its connection ends with this statement, and the file is
    // left closed for the run under test.
    store::DataModule(path).Connected();
    return path;
}

/// Ends the run as a logout would, once a main window shows other than `earlier` (which must be
/// gone first, when given).
void endRunWhenAMainWindowShows(QObject& context, QPointer<QWidget> earlier = {}) {
    // When a window is given, the timer waits for its QPointer to become null, that is, for the
    // window to be deleted, before any main window counts. This way the window shown before a
    // restore cannot end the run.
    const bool waitForEarlier = !earlier.isNull();
    // Parented to context, so destroying the caller's QObject deletes the timer even if no main
    // window ever shows.
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [timer, earlier, waitForEarlier] {
        if (waitForEarlier && earlier)
            return;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("tessaro::app::MainWindow") && window->isVisible()) {
                // The timer is stopped before raising the signal, so the signal is sent only once.
                timer->stop();
                // SIGTERM is what a logout sends. runTessaro is expected to handle it and return
                // normally.
                std::raise(SIGTERM);
                return;
            }
    });
    timer->start(50);
}

// Matches by class name through the meta-object, and returns the first visible main window among
// the top-level widgets, or null if there is none.
QWidget* visibleMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("tessaro::app::MainWindow") && window->isVisible())
            return window;
    return nullptr;
}

QByteArray fileBytes(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    // A file that cannot be opened reads as an empty byte array.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

app::StartOptions optionsFor(const fs::path& bank) {
    app::StartOptions options;
    // Only the bank path is set; every other start option keeps its default.
    options.bank = QString::fromStdString(bank.string());
    return options;
}

} // namespace

/// The phases the background-work note showed, in order, with what a screen reader heard.
class NotePhases : public QObject {
public:
    // Parallel lists: entry i of spoken is what a screen reader heard for entry i of shown.
    QStringList shown, spoken;

    void record(const QLabel& note) {
        // Deduplicating by text lets both the event filter and a poller record the same note
        // without repeats, so shown[0] is the first phase seen.
        if (shown.contains(note.text()))
            return;
        shown << note.text();
        // Asks the accessibility interface for the note's Name, which is what a screen reader
        // announces. The const_cast is needed because queryAccessibleInterface takes a non-const
        // object.
        spoken << QAccessible::queryAccessibleInterface(const_cast<QLabel*>(&note))
                      ->text(QAccessible::Name);
    }

protected:
    // Installed on the application, so it sees Show events for every widget. It returns false, so
    // every event is still delivered.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "backgroundWorkNote")
            record(*static_cast<QLabel*>(watched));
        return false;
    }
};

class SafeRunTest : public QObject {
    Q_OBJECT
private:
    // Every system message the hooks answered during the current case, cleared before each case.
    QList<ui::SystemMessageCall> m_messages;
    // Serves as the runtime directory for the whole run.
    QTemporaryDir m_runtime;

private slots:
    void initTestCase() {
        // Redirects QStandardPaths to test locations, so the runs do not use the user's real
        // folders.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        // QStandardPaths expects the runtime directory to be owner-only (0700), so the permissions
        // are narrowed to owner read, write and execute.
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void init() { m_messages.clear(); }
    void cleanup() { ui::setSystemMessageHook({}); }

    void aRefusedBankIsReplacedByTheNewestSnapshotWhenTheLearnerAgrees() {
        testing::TestBank bank;
        const fs::path path = bank.path().toStdString();
        const fs::path folder = path.parent_path() / "backups";
        // An empty error string means the snapshot was taken, and it was taken before the damage,
        // so it is sound.
        QCOMPARE(QString::fromStdString(store::backups::takeOfFile(path, folder).error), QString());
        // Dropping a table makes the bank fail its connection check.
        bank.exec("drop table tab_setting");
        ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
            m_messages << call;
            // Yes accepts the offer to restore the snapshot.
            return QMessageBox::Yes;
        });
        // Once the program runs on the restored bank, end it as a logout would.
        QTimer::singleShot(300, [] { std::raise(SIGTERM); });
        app::StartOptions options;
        options.bank = bank.path();
        QCOMPARE(app::runTessaro(*qApp, options), 0);
        // Exactly one message: the refusal and the offer share a single box.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, QString("无法连接数据库！"));
        QVERIFY2(m_messages[0].informative.contains("缺少") &&
                     m_messages[0].informative.contains("有一份自动备份"),
                 qPrintable(m_messages[0].informative));
        // The refused bank is kept beside the restored one, under the .refused suffix.
        QVERIFY(fs::exists(path.string() + ".refused"));
        store::DataModule reopened(path);
        QVERIFY2(reopened.Connected(), reopened.connectError().c_str());
    }

    /// The learner answers the offer at start in the message window itself; the compressed
    /// snapshot is expanded, checked and put in place, and a damaged one is never offered.
    void aLearnerRestoresACompressedSnapshotFromTheStartOffer() {
        QTemporaryDir dir;
        const fs::path path = demoCopy(dir);
        const fs::path folder = path.parent_path() / "backups";
        const auto snapshot = store::backups::takeOfFile(path, folder);
        QVERIFY(snapshot.error.empty());
        QVERIFY(store::backups::isCompressed(snapshot.file));
        // Sums one answer column as a fingerprint of the stored answers, giving -1 when the sum is
        // null.
        const auto answers = [](const fs::path& bank) {
            store::Database db(bank.string(), store::Database::Mode::ReadOnly);
            return db.scalarInt("select sum(E3) from tab_answ").value_or(-1);
        };
        // The expected value comes from the snapshot expanded into a separate file, so it reflects
        // the bank as it was before the damage.
        const auto expected = answers(
            testing::bankOfSnapshot(snapshot.file, dir.filePath("expected.sqlite").toStdString()));
        // The temporary Database closes at the end of the statement, so the program can open the
        // file afterwards.
        store::Database(path.string(), store::Database::Mode::ReadWrite)
            .exec("drop table tab_setting");

        // A damaged snapshot is not offered, and the refused bank stays as it is.
        const fs::path spare = dir.filePath("spare.zst").toStdString();
        // The copy is kept so that the snapshot can be put back undamaged after the first run.
        fs::copy_file(snapshot.file, spare);
        testing::spoilSnapshot(snapshot.file, "tab_answ");
        // Taken before the first run, to prove a run with no usable snapshot leaves the refused
        // bank byte for byte as it was.
        const QByteArray refused = fileBytes(path);
        QString text, informative;
        // Builds a modal action that records the box's texts and clicks the given button. It
        // captures text and informative by reference, so they hold the last box shown.
        const auto answer = [&](QMessageBox::StandardButton button) {
            return [&, button](QWidget& modal) {
                auto* box = qobject_cast<QMessageBox*>(&modal);
                QVERIFY(box && box->objectName() == "SystemMessageBox");
                text = box->text();
                informative = box->informativeText();
                QVERIFY(box->button(button));
                QTest::mouseClick(box->button(button), Qt::LeftButton);
            };
        };
        testing::onNextModal(answer(QMessageBox::Ok));
        // With only a damaged snapshot there is no offer, so Ok ends the run with exit code 1.
        QCOMPARE(app::runTessaro(*qApp, optionsFor(path)), 1);
        QCOMPARE(text, QString("无法连接数据库！"));
        QVERIFY2(!informative.contains("有一份自动备份"), qPrintable(informative));
        QVERIFY(fileBytes(path) == refused);

        // Puts the sound snapshot back for the second run, which should offer it.
        fs::copy_file(spare, snapshot.file, fs::copy_options::overwrite_existing);
        testing::onNextModal(answer(QMessageBox::Yes));
        QObject timers;
        endRunWhenAMainWindowShows(timers);
        QCOMPARE(app::runTessaro(*qApp, optionsFor(path)), 0);
        QCOMPARE(text, QString("无法连接数据库！"));
        QVERIFY2(
            informative.contains("有一份自动备份") &&
                informative.contains(QString::fromStdString(snapshot.file.filename().string())),
            qPrintable(informative));
        QVERIFY(fs::exists(path.string() + ".refused"));
        QCOMPARE(QString::fromStdString(store::integrity::problemOfFile(path)), QString());
        // The restored bank holds the same answers as the snapshot did.
        QCOMPARE(answers(path), expected);
    }

    void theStartOfferSkipsADamagedSnapshotForTheNewestSoundOne() {
        QTemporaryDir dir;
        const fs::path path = demoCopy(dir);
        const fs::path folder = path.parent_path() / "backups";
        // A manual clock makes the two snapshots two hours apart, so the damaged one is
        // unambiguously the newer.
        store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 18);
        store::ScopedClock scope(clock);
        const auto sound = store::backups::takeOfFile(path, folder);
        clock.advance(std::chrono::hours(2));
        const auto damaged = store::backups::takeOfFile(path, folder);
        QVERIFY(damaged.error.empty() && sound.error.empty());
        testing::spoilSnapshot(damaged.file, "tab_answ");
        store::Database(path.string(), store::Database::Mode::ReadWrite)
            .exec("drop table tab_setting");
        ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
            m_messages << call;
            return QMessageBox::Yes;
        });
        QObject timers;
        endRunWhenAMainWindowShows(timers);
        QCOMPARE(app::runTessaro(*qApp, optionsFor(path)), 0);
        QCOMPARE(m_messages.size(), 1);
        // The offer must name the older, sound file, which shows the newer snapshot was skipped.
        QVERIFY2(m_messages[0].informative.contains(
                     QString::fromStdString(sound.file.filename().string())),
                 qPrintable(m_messages[0].informative));
        QVERIFY(fs::exists(path.string() + ".refused"));
        store::DataModule reopened(path);
        QVERIFY2(reopened.Connected(), reopened.connectError().c_str());
    }

    void aBankDamagedSinceTheLastFullCheckIsFoundAfterTheWindowOpens() {
        QTemporaryDir dir;
        const fs::path path = demoCopy(dir);
        const fs::path folder = path.parent_path() / "backups";
        {
            // With its search index the start has no need to read the question texts.
            store::Database db(path.string(), store::Database::Mode::ReadWrite);
            store::SearchIndex(db).build();
        }
        // Today's snapshot is taken, so the opening reads only the small tables.
        QVERIFY(store::backups::takeOfFile(path, folder).error.empty());
        // Damages a table that the quick start checks do not read, so only the fuller check run
        // later can find it.
        testing::spoilRootPage(path, "tab_exer");
        bool windowShown = false;
        QObject timers; // no timer of this test outlives it
        ui::setSystemMessageHook([&](const ui::SystemMessageCall& call) {
            m_messages << call;
            // The window already showing when the damage is reported is passed as earlier, so the
            // run ends only after that window is gone and the restored bank's new main window
            // appears.
            QWidget* shown = visibleMainWindow();
            windowShown = windowShown || shown;
            // Once the restored bank runs in a window of its own, end the run as a logout would.
            endRunWhenAMainWindowShows(timers, shown);
            return QMessageBox::Yes;
        });
        // Parented to timers, so the timer dies with the test; it ends the run if no message
        // arrives within eight seconds.
        QTimer::singleShot(8000, &timers, [this] { // when the damage goes unnoticed
            if (m_messages.isEmpty())
                std::raise(SIGTERM);
        });
        QCOMPARE(app::runTessaro(*qApp, optionsFor(path)), 0);
        QVERIFY2(!m_messages.isEmpty(), "the damage went unnoticed");
        QCOMPARE(m_messages[0].text, QString("题库文件已损坏！"));
        QVERIFY2(m_messages[0].informative.contains("备份"), qPrintable(m_messages[0].informative));
        QVERIFY(windowShown);
        store::DataModule reopened(path);
        QVERIFY2(reopened.Connected(), reopened.connectError().c_str());
        // SQLite's integrity_check reports exactly ok for a sound database.
        QCOMPARE(reopened.db().scalarText("pragma integrity_check").value_or(""),
                 std::string("ok"));
    }

    /// The first start of a day opens the window at once: the day's snapshot comes after the
    /// whole check beside it, and never of a bank that check found damaged.
    void theDaysSnapshotFollowsTheWholeCheckBesideTheWindow() {
        const auto snapshots = [](const fs::path& folder) {
            return int(store::backups::list(folder).size());
        };
        QTemporaryDir dir;
        const fs::path path = demoCopy(dir);
        const fs::path folder = path.parent_path() / "backups";
        QCOMPARE(snapshots(folder), 0);
        // windowFirst becomes true if the window is ever seen before the snapshot exists.
        // noteWhileBusy starts true and turns false on any poll with neither the snapshot nor the
        // note present. noteGone marks the end.
        bool windowFirst = false, noteWhileBusy = true, noteGone = false;
        // The note's first phase is caught as it appears: a quick check may be over before
        // the next look at the window.
        NotePhases phases;
        qApp->installEventFilter(&phases);
        QObject timers;
        // Polls every 10 ms, so that short phases and the order of window and snapshot are
        // observed.
        auto* poll = new QTimer(&timers);
        QObject::connect(poll, &QTimer::timeout, [&] {
            QWidget* window = visibleMainWindow();
            if (!window)
                return;
            auto* note = testing::child<QLabel>(*window, "backgroundWorkNote");
            if (note->isVisible())
                phases.record(*note);
            const bool taken = snapshots(folder) > 0;
            windowFirst = windowFirst || !taken;
            // Until the snapshot is whole, the learner is told that work goes on.
            noteWhileBusy = noteWhileBusy && (taken || note->isVisible());
            if (taken && !note->isVisible()) {
                noteGone = true;
                poll->stop();
                std::raise(SIGTERM);
            }
        });
        poll->start(10);
        // A fallback that ends the run after 30 s, so a hung start cannot block the suite.
        QTimer::singleShot(30000, &timers, [] { std::raise(SIGTERM); });
        QCOMPARE(app::runTessaro(*qApp, optionsFor(path)), 0);
        QVERIFY2(windowFirst, "the window waited for the snapshot");
        QCOMPARE(snapshots(folder), 1);
        QVERIFY2(noteWhileBusy, "the window said nothing of the work beside it");
        QVERIFY2(noteGone, "the note stayed after the snapshot");
        qApp->removeEventFilter(&phases);
        QVERIFY2(phases.shown.value(0) == "正在检查题库...", qPrintable(phases.shown.join(", ")));
        // A screen reader hears the phase, not only the note's caption.
        QCOMPARE(phases.spoken.value(0), QString("后台工作：正在检查题库..."));

        // A bank damaged since: the window opens, the check finds it, no snapshot is taken.
        QTemporaryDir damagedDir;
        const fs::path damaged = demoCopy(damagedDir);
        const fs::path damagedFolder = damaged.parent_path() / "backups";
        testing::spoilRootPage(damaged, "tab_exer");
        bool windowShown = false;
        QObject moreTimers;
        ui::setSystemMessageHook([&](const ui::SystemMessageCall& call) {
            m_messages << call;
            windowShown = windowShown || visibleMainWindow();
            // Called from the hook while the window is already visible, so the run ends on the
            // timer's first tick after the box closes.
            endRunWhenAMainWindowShows(moreTimers);
            return QMessageBox::Ok;
        });
        QTimer::singleShot(30000, &moreTimers, [] { std::raise(SIGTERM); });
        // The exit code is not checked here; only the message and the absence of a snapshot are.
        app::runTessaro(*qApp, optionsFor(damaged));
        QVERIFY(!m_messages.isEmpty());
        QCOMPARE(m_messages[0].text, QString("题库文件已损坏！"));
        QVERIFY(windowShown);
        // The damaged bank's folder must stay empty: no snapshot is taken of a bank the check
        // found damaged.
        QCOMPARE(snapshots(damagedFolder), 0);
    }

    void aMissingFullTextTableIsRebuiltAtStart() {
        QTemporaryDir dir;
        const fs::path path = demoCopy(dir);
        {
            store::Database db(path.string(), store::Database::Mode::ReadWrite);
            store::SearchIndex(db).build();
            // Only the full-text table is dropped, leaving the rest of the index and the bank
            // intact.
            db.exec("drop table search_text");
        }
        QObject timers;
        endRunWhenAMainWindowShows(timers);
        QCOMPARE(app::runTessaro(*qApp, optionsFor(path)), 0);
        store::Database db(path.string(), store::Database::Mode::ReadWrite);
        QVERIFY(db.hasTable("search_text"));
        // Saving an indexed text works again.
        db.exec("update tab_exer set A15 = A15 where rowid = (select min(rowid) from tab_exer)");
        db.exec("insert into search_doc (kind, ref, body) values (9, 'probe', 'probe text')");
    }

    void aDamagedFullTextIndexIsFoundBesideTheWindowAndBuiltAgain() {
        QTemporaryDir dir;
        const fs::path path = demoCopy(dir);
        {
            store::Database db(path.string(), store::Database::Mode::ReadWrite);
            store::SearchIndex(db).build();
            // search_text_data is the FTS5 shadow table holding the index's data, so deleting rows
            // from it damages the index but not the bank tables.
            db.exec("delete from search_text_data where id > 10");
        }
        ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
            m_messages << call;
            // No declines any offer, should a message appear.
            return QMessageBox::No;
        });
        // Ends the run once the index passes FTS5's own check again, or after a while.
        QObject timers;
        QElapsedTimer running;
        running.start();
        auto* watch = new QTimer(&timers);
        connect(watch, &QTimer::timeout, [&] {
            // Each tick opens its own connection, so it sees what the running program has
            // committed.
            store::Database db(path.string(), store::Database::Mode::ReadWrite);
            if (store::SearchIndex(db).integrityProblem().empty() || running.elapsed() > 15000) {
                watch->stop();
                std::raise(SIGTERM);
            }
        });
        watch->start(200);
        QCOMPARE(app::runTessaro(*qApp, optionsFor(path)), 0);
        // A damaged index must be rebuilt quietly, without any message about the bank.
        QVERIFY2(m_messages.isEmpty(), "a damaged index was taken for a damaged bank");
        store::Database db(path.string(), store::Database::Mode::ReadWrite);
        QCOMPARE(QString::fromStdString(store::SearchIndex(db).integrityProblem()), QString());
        QVERIFY(store::SearchIndex(db).differences().empty());
    }

    void aBankInUseIsRefusedWithoutAnOffer() {
        testing::TestBank bank;
        const fs::path path = bank.path().toStdString();
        // A snapshot exists, so the absence of an offer below comes from the bank being in use,
        // not from having nothing to offer.
        store::backups::takeOfFile(path, path.parent_path() / "backups");
        // Holding a connection in this process makes the bank count as in use.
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
            const ui::AppContext context = testing::windowContext(TESSARO_TEST_SHARE_DIR);
            practice::ChapterNavigator navigator(module);
            navigator.refresh();
            int row = 0;
            // Moves down the chapter rows until one can start a new-questions practice.
            while (navigator.startPractice(practice::PracticeMode::NewQuestions) !=
                   practice::ChapterNavigator::Start::Ready)
                navigator.setCurrent(++row);
            // Created before the window, so that the SIGTERM raised below is handled by this
            // object rather than by the default action.
            app::SignalShutdown shutdown;
            practice::ui::PracticeWindow window(module, context);
            QVERIFY(window.LoadQuestionList(navigator.practiceList()));
            // The id of row 1 is read up front, so the stored answer can be looked up after the
            // window closes.
            const std::string id = window.session().rowAt(1).A1;
            QTimer::singleShot(100, [&] {
                // Presses B to answer, then moves the clock forward 95 seconds before the signal,
                // so the study time has a known value.
                QTest::keyClick(&window, Qt::Key_B);
                clock.advance(std::chrono::seconds(95));
                std::raise(SIGTERM);
            });
            window.exec();
            // The process is still running after exec returns, which shows the signal was handled.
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
        // Once the module is destroyed, no -wal file may remain beside the bank, so everything
        // written has been merged into the main file.
        QVERIFY(!fs::exists(path.string() + "-wal"));
    }
};

QTEST_MAIN(SafeRunTest)
#include "SafeRunTest.moc"
