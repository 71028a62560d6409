// A learner without a mouse, offscreen on a copy of the demo bank: from the home menu by keys
// into the chapter navigator, a chapter chosen with the arrow keys, "练习新题" pressed from the
// keyboard, questions answered and paged with keys, "完成" reached with Tab, and Esc back to
// the navigator and the home menu; the bank passes the checker afterwards.
#include "app/MainWindow.h"
#include "app/MenuSurface.h"
#include "app/MenuTile.h"
#include "practice/ui/NavigatorWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "question/QuestionRow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "ui/MessageDialog.h"
#include "ui/SystemMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace tessaro;

namespace {

template <typename T = QWidget> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s in %s", name, qPrintable(window.objectName()));
    return found;
}

/// Runs a step on the next modal window once its modal loop runs.
void onNextModal(std::function<void(QWidget&)> step, int attempts = 200) {
    QTimer::singleShot(attempts == 200 ? 0 : 10, [step, attempts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && attempts > 0)
            return onNextModal(step, attempts - 1);
        QVERIFY(modal);
        step(*modal);
    });
}

/// The key press the focused widget receives, as a keyboard delivers it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused, "nothing has the keyboard focus");
    QTest::keyClick(focused, key, modifiers);
}

/// Tab until the named control has the focus; false when it is never reached.
bool tabTo(const char* name, int most = 60) {
    for (int i = 0; i < most; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused->objectName() == name)
            return true;
        if (!focused)
            return false;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return false;
}

} // namespace

class KeyboardRunTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_bank;
    std::unique_ptr<store::ManualClock> m_clock;
    std::unique_ptr<store::ScopedClock> m_clockScope;
    std::unique_ptr<store::DataModule> m_module;
    QStringList m_messages;

    std::string text(const std::string& sql) {
        return m_module->db().scalarText(sql).value_or("<null>");
    }

    void navigate(QWidget& navigator);
    void practise(practice::ui::PracticeWindow& window);

    std::string m_chapter;
    std::string m_answered[2];
    bool m_practised = false, m_navigated = false;

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_bank = m_dir.filePath("bank.sqlite");
        QFile::remove(m_bank);
        QVERIFY(QFile::copy(TESSARO_DEMO_BANK, m_bank));
        QFile::setPermissions(m_bank, QFile::ReadOwner | QFile::WriteOwner);
        m_clock =
            std::make_unique<store::ManualClock>(store::ManualClock::atLocalDate(2026, 5, 20));
        m_clockScope = std::make_unique<store::ScopedClock>(*m_clock);
        m_module = std::make_unique<store::DataModule>(m_bank.toStdString());
        QVERIFY(m_module->Connected());
        ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
            m_messages << dialog.findChild<QLabel*>("fcLabel1")->text();
            return 1;
        });
        ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
            m_messages << call.text;
            return QMessageBox::Ok;
        });
    }

    void cleanup() {
        ui::setMsgDlgHook({});
        ui::setSystemMessageHook({});
        m_module.reset();
        m_clockScope.reset();
    }

    void homeMenuToPracticeAndBackWithKeysOnly();
};

void KeyboardRunTest::homeMenuToPracticeAndBackWithKeysOnly() {
    app::MainWindow main(*m_module, TESSARO_TEST_SHARE_DIR);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The home menu starts with its first tile, "章节练习" of the first subject, focused.
    QCOMPARE(QApplication::focusWidget(), main.menuSurface()->tileFor("lx"));

    onNextModal([this](QWidget& navigator) {
        QPointer<QWidget> shown = &navigator;
        navigate(navigator);
        if (shown && shown->isVisible())
            shown->close(); // a failed step leaves it open
    });
    press(Qt::Key_Return); // the tile's command runs once the key is handled
    QTRY_VERIFY_WITH_TIMEOUT(m_navigated, 30000);
    QVERIFY(m_practised);
    QVERIFY(main.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    // The home menu, active again, keeps the keyboard on the tile the run started from.
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QCOMPARE(QApplication::focusWidget(), main.menuSurface()->tileFor("lx"));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(" | ")));

    // The first answer was right, the second wrong, each recorded once.
    const std::string right = "select E2 = A2 from tab_answ where A1 = '";
    QCOMPARE(text(right + m_answered[0] + "'"), std::string("1"));
    QCOMPARE(text(right + m_answered[1] + "'"), std::string("0"));
    QCOMPARE(text("select E3 from tab_answ where A1 = '" + m_answered[0] + "'"), std::string("1"));
    QCOMPARE(text("select E3 from tab_answ where A1 = '" + m_answered[1] + "'"), std::string("1"));
    m_module.reset();
    QProcess check;
    check.start(TESSARO_BANK_TOOL, {"check", m_bank});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
}

void KeyboardRunTest::navigate(QWidget& window) {
    auto& navigator = static_cast<practice::ui::NavigatorWindow&>(window);
    QCOMPARE(navigator.objectName(), QString("TFrmkmmc"));
    QApplication::setActiveWindow(&navigator);
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    // The listing has the focus on the subject's first chapter; Down goes to the next chapter
    // that has questions.
    QCOMPARE(QApplication::focusWidget(), child(navigator, "DBGrid1"));
    const auto& rows = navigator.navigator().rows();
    const int first = navigator.navigator().current();
    QVERIFY(first >= 0);
    do
        press(Qt::Key_Down);
    while (navigator.navigator().current() + 1 < int(rows.size()) &&
           (rows[navigator.navigator().current()].level() != 6 ||
            rows[navigator.navigator().current()].C3 < 2));
    QVERIFY(navigator.navigator().current() > first);
    m_chapter = rows[navigator.navigator().current()].C1;

    onNextModal([this](QWidget& practice) {
        auto* window = qobject_cast<practice::ui::PracticeWindow*>(&practice);
        QVERIFY(window);
        practise(*window);
        if (window->isVisible())
            window->close(); // a failed step leaves it open
    });
    QVERIFY(tabTo("SpeedButton1"));
    press(Qt::Key_Space); // "练习新题"
    QVERIFY(m_practised);
    // Back in the navigator, the counters count the two answers; Esc returns to the menu.
    QVERIFY(navigator.isVisible());
    QCOMPARE(rows[navigator.navigator().current()].C1, m_chapter);
    QCOMPARE(rows[navigator.navigator().current()].D1, 2);
    QApplication::setActiveWindow(&navigator);
    press(Qt::Key_Escape);
    QVERIFY(!navigator.isVisible());
    m_navigated = !QTest::currentTestFailed();
}

void KeyboardRunTest::practise(practice::ui::PracticeWindow& window) {
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), QString("练习新题"));
    auto& session = window.session();
    QVERIFY(session.total() >= 2);
    // The first question's key, then Enter: recorded, and on to the second.
    const question::QuestionRow* row = session.currentRow();
    QVERIFY(row);
    m_answered[0] = row->A1;
    for (char letter : row->A2)
        press(Qt::Key(Qt::Key_A + (letter - 'A')));
    press(Qt::Key_Return);
    QCOMPARE(session.current(), 2);
    // PgUp back to the first (its answer shown again), PgDn on to the second.
    // The question text has the focus: the page keys still page, rather than scroll it.
    QCOMPARE(QApplication::focusWidget(), child(window, "Re1"));
    press(Qt::Key_PageUp);
    QCOMPARE(session.current(), 1);
    press(Qt::Key_PageDown);
    QCOMPARE(session.current(), 2);
    // A wrong answer to the second, checked with "完成" reached by Tab.
    row = session.currentRow();
    m_answered[1] = row->A1;
    const char wrong = row->A2.find('A') == std::string::npos ? 'A' : 'B';
    const QString wrongKey = row->A2.size() == 1 ? QString(QChar(wrong)) : QString();
    QVERIFY2(!wrongKey.isEmpty() || row->A2.size() > 1, "a choice question");
    if (row->A2.size() == 1)
        press(Qt::Key(Qt::Key_A + (wrong - 'A')));
    else
        press(Qt::Key(Qt::Key_A + (row->A2.front() - 'A'))); // part of the key: wrong
    QVERIFY(tabTo("epEfTrBtn3"));
    press(Qt::Key_Space);
    QCOMPARE(child<QLabel>(window, "Lb_verdict")->text(), QString("很遗憾，做错了，请继续努力！"));
    press(Qt::Key_Escape); // closes, recording the question on screen
    QVERIFY(!window.isVisible());
    m_practised = !QTest::currentTestFailed();
}

QTEST_MAIN(KeyboardRunTest)
#include "KeyboardRunTest.moc"
