// One whole practice run through the windows, offscreen, with the bank checked afterwards.
#include "BankChecker.h"
#include "GuiTestKit.h"
#include "RecordingVoice.h"
#include "WindowContext.h"
#include "WindowTestBank.h"
#include "app/CommandTable.h"
#include "authoring/ui/EditWindow.h"
#include "practice/QuestionLists.h"
#include "practice/ui/NavigatorWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/ui/TimeGauge.h"
#include "question/ui/QuestionView.h"
#include "richtext/Contrast.h"
#include "store/DataModule.h"
#include "ui/Animations.h"
#include "ui/AssetPictures.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowSizing.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <QtTest>
#include <chrono>
#include <random>

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

using tessaro::testing::cellText;
using tessaro::testing::child;
using tessaro::testing::click;
using tessaro::testing::onNextModal;
using tessaro::testing::rowsInOrder;

/// The navigator's next runs note how many questions they list (and the list's SQL) and close
/// at once.
void noteListedAndClose(int& listed, std::string* sql = nullptr) {
    // The hook runs when the navigator opens a practice window. Its work is put on a zero-delay
    // timer, so it runs from the event loop after the hook returns: it reads the session's total
    // and, if asked, its list SQL, then closes the window. listed and sql are captured by
    // reference, so they must outlive the next run; cleanup clears the hook after each test.
    practice::ui::NavigatorWindow::setPracticeHook(
        [&listed, sql](practice::ui::PracticeWindow& window) {
            // The window parameter is a reference, so its address is copied for the deferred
            // lambda to use.
            auto* shown = &window;
            QTimer::singleShot(0, [shown, &listed, sql] {
                listed = shown->session().total();
                if (sql)
                    *sql = shown->session().questionList().sql;
                shown->close();
            });
        });
}

QTreeView* grid(QWidget& navigator) {
    return child<QTreeView>(navigator, "DBGrid1");
}

/// The syllabus tree's rows in reading order (subjects, their parts, their chapters).
QModelIndexList rowItems(QWidget& navigator) {
    // With the bank built in init, the positions are 0 the subject '1', 1 the part '10', 2 the
    // chapter '1001' and 3 the section '100101'; tests pick rows by these numbers.
    return rowsInOrder(*grid(navigator)->model());
}

void selectRow(QWidget& navigator, int row) {
    // Moving the tree's current index is enough to move the navigator's own current row, as
    // wholeRun's heading check relies on.
    grid(navigator)->setCurrentIndex(rowItems(navigator).at(row));
}

int currentRow(QWidget& navigator) {
    // The current index may sit in any column, while rowItems holds column-0 indexes, hence
    // siblingAtColumn(0); a row not in the list gives -1.
    return rowItems(navigator).indexOf(grid(navigator)->currentIndex().siblingAtColumn(0));
}

} // namespace

// Each slot gets a fresh WindowTestBank from init, filled with a four-level syllabus and 25
// questions, and loses it in cleanup, so no test sees another's answers.
class PracticeRunTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tessaro::testing::WindowTestBank> m_run;
    // Points into m_run's module; it is valid only between init and cleanup.
    store::DataModule* m_module = nullptr;

    store::Database& db() { return m_module->db(); }
    // Reads the first column of the first row as text, or "<null>" when the query yields no value,
    // so an unexpected NULL shows up in a comparison.
    QString text(const std::string& sql) {
        return QString::fromStdString(db().scalarText(sql).value_or("<null>"));
    }
    // Gives -1 when the query yields no value.
    qint64 number(const std::string& sql) { return db().scalarInt(sql).value_or(-1); }
    /// What the bank check finds; this hand-made bank lacks some rows a shipped one has, so a
    /// run is held to add no problem to those.
    QStringList bankProblems() {
        QStringList problems;
        // Each problem is turned into text, so lists taken before and after a run can be compared
        // directly.
        for (const auto& problem : bank::checkBank(db()))
            problems << QString::fromStdString(problem.describe());
        return problems;
    }

    // Writes a question into section '100101' with the given key, type code and point code, plus
    // its tab_exer row holding an RTF text and the explanation "because". The read-aloud and
    // recite tests look for that explanation.
    void addQuestion(const std::string& id, const char* key, int type, const char* point) {
        auto st = db().prepare("insert into tab_answ (A1, A2, A2_1, A10, A13, F1, K3, xx) "
                               "values (?, ?, 4, '100101', ?, 0, ?, ?)");
        // xx is the row count before the insert, so questions get 0, 1, 2 … in the order they are
        // added. For example, Q001 gets 0 and Q022 gets 21, which sets their order within a type
        // and section.
        st.bind(1, id)
            .bind(2, key)
            .bind(3, type)
            .bind(4, point)
            .bind(5, static_cast<int>(number("select count(*) from tab_answ")))
            .run();
        // The id is put into the text, so every question's text differs.
        const std::string rtf = "{\\rtf1\\ansi " + id + " question text}";
        auto exer = db().prepare("insert into tab_exer (A1, A15, jx) values (?, ?, ?)");
        exer.bind(1, id).bind(2, store::Blob(rtf.begin(), rtf.end()));
        const std::string jx = "{\\rtf1 because}";
        exer.bind(3, store::Blob(jx.begin(), jx.end())).run();
    }

/// The context the windows under test are handed.
    ui::AppContext& context() { return m_run->context(); }

private slots:
    void init() {
        m_run =
            std::make_unique<tessaro::testing::WindowTestBank>("gui", "", TESSARO_TEST_SHARE_DIR);
        m_module = &m_run->module();
        QVERIFY(m_module->Connected());
        // C1 codes grow by level: '1' subject, '10' part, '1001' chapter, '100101' section, with
        // bh giving the listing order. tab_fgmc holds an entry 'AB' and its child 'ABCDEF', whose
        // one article is ABCDEF0001. tab_tx1 names the type codes 61, 66 and 71.
        db().exec(R"(
            insert into tab_kmmc (C1, C1_1, C2, bh) values
              ('1', '第一科', '第一科', 1), ('10', '第一篇', '第一篇', 2),
              ('1001', '第一章', '第一章', 3), ('100101', '第一节 总则', '第一节', 4);
            insert into tab_fgmc (id, n, bh) values ('AB', 'Top', 1), ('ABCDEF', 'Section', 2);
            insert into tab_rule (ftid, id, sn) values ('ABCDEF0001', 'ABCDEF', '1');
            insert into tab_tx1 (A1, B1, B2, B3) values (61, '单项选择题', 1, 1),
              (66, '多项选择题', 2, 1), (71, '简答题', 5, 1);
        )");
        // arg(i, 3, 10, '0') pads to three digits, giving Q001 to Q022: single choice with key A.
        // Only Q001 carries the article code.
        for (int i = 1; i <= 22; ++i)
            addQuestion(QString("Q%1").arg(i, 3, 10, QChar('0')).toStdString(), "A", 61,
                        i == 1 ? "ABCDEF0001" : "");
        // Q023 to Q025 are multiple choice with key AC, so the list holds 22 type-61 questions
        // followed by 3 of type 66.
        for (int i = 23; i <= 25; ++i)
            addQuestion(QString("Q%1").arg(i, 3, 10, QChar('0')).toStdString(), "AC", 66, "");
        // Every syllabus row claims all 25 questions, which is what the navigator's total counter
        // shows.
        db().exec("update tab_kmmc set C3 = 25");
        // Animations are off, so visibility checks and grabbed images see the final state at once.
        ui::setAnimationsEnabled(false);
    }

    void cleanup() {
        // Hooks installed by a test capture that test's locals by reference; clearing them keeps a
        // later run from calling into a finished test.
        practice::ui::NavigatorWindow::setPracticeHook({});
        m_module = nullptr;
        m_run.reset();
    }

    void menuCommandsOpenTheNavigator() {
        const app::CommandTable table = app::standardCommands();
        // Each of the five menu commands must name the navigator window and carry an open
        // function.
        for (const char* name : {"lx", "lx2", "lx3", "lx4", "lx5"}) {
            const app::Command* command = table.find(name);
            QVERIFY(command);
            QCOMPARE(command->windowName, QString("TFrmkmmc"));
            QVERIFY(command->open);
        }
    }

    void wholeRun() {
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        QCOMPARE(child<QLCDNumber>(navigator, "epNum_all")->intValue(), 25);
        QCOMPARE(child<QLabel>(navigator, "Lb_fs")->text(), QString("分数"));
        QCOMPARE(rowItems(navigator).size(), 4);
        // The section at row 3 must be a child of the chapter at row 2, so the listing is a tree,
        // not a flat list.
        QCOMPARE(rowItems(navigator)[3].parent(), rowItems(navigator)[2]); // chapters nest

        // Row 1 is the part '10', which is refused with a message instead of opening a run.
        selectRow(navigator, 1); // a part cannot be practised
        child<QPushButton>(navigator, "SpeedButton1")->click();
        QCOMPARE(m_run->messages, QStringList{"请选择具体章节目录！"});
        m_run->messages.clear();
        selectRow(navigator, 3);
        QCOMPARE(QString::fromStdString(navigator.navigator().currentHeading()),
                 QString("第一节 总则"));

        bool ran = false;
        practice::ui::NavigatorWindow::setPracticeHook([&](practice::ui::PracticeWindow& window) {
            auto* shown = &window;
            QTimer::singleShot(0, [this, shown, &ran] {
                runInside(*shown);
                ran = !QTest::currentTestFailed();
                if (shown->isVisible())
                    shown->close(); // a failed step must not leave the run open
            });
        });
        child<QPushButton>(navigator, "SpeedButton1")->click();
        QVERIFY(ran);
        QVERIFY2(navigator.isVisible(), "the navigator shows again");

        // The bank after the run.
        QCOMPARE(
            text("select E2||'/'||E2_1||'/'||E3||'/'||E4||'/'||E1 from tab_answ where A1='Q001'"),
            QString("A/A/1/0/2026-05-20"));
        // Q002 was answered B, against the key A, and left with "下一题".
        QCOMPARE(text("select E2||'/'||E3||'/'||E4 from tab_answ where A1='Q002'"),
                 QString("B/1/-3"));
        // Q021, the first of group 2, was answered A, the key.
        QCOMPARE(text("select E2||'/'||E4 from tab_answ where A1='Q021'"), QString("A/0"));
        // Q023 took options 3 and 1, stored as AC, which matches its key.
        QCOMPARE(text("select E2||'/'||E2_1 from tab_answ where A1='Q023'"), QString("AC/AC"));
        QCOMPARE(text("select coalesce(E2, 'none') from tab_answ where A1='Q003'"),
                 QString("none"));
        // The note typed into the TFrmBj dialog is stored in A14 of the question on screen at that
        // moment, Q023.
        QCOMPARE(text("select A14 from tab_answ where A1='Q023'"), QString("check the contract"));
        // D1 sums the three 60-second clock advances in runInside: 3 × 60 s gives 00:03:00.
        QCOMPARE(text("select A2||'/'||A3||'/'||B1||'/'||B2||'/'||D1 from tab_rz"),
                 QString("4/1/4/1/00:03:00"));
        // Every level carries the same figures: 4 answered (Q001, Q002, Q021, Q023), 1 wrong, and
        // a score of 75.00, which is 3 right out of 4.
        QCOMPARE(text("select group_concat(C1||':'||C4||'/'||D1||'/'||D2||'/'||C6, ' ') from "
                      "(select * from tab_kmmc order by bh)"),
                 QString("1:4/4/1/75.00 10:4/4/1/75.00 1001:4/4/1/75.00 100101:4/4/1/75.00"));
        // Only Q001 carries article ABCDEF0001, and it was answered right. Both the entry 'ABCDEF'
        // and its parent 'AB' are expected to show the same counts.
        QCOMPARE(text("select q1||'/'||q2||'/'||q4 from tab_rule"), QString("1/1/0"));
        QCOMPARE(text("select group_concat(q1||'/'||q2||'/'||q4) from tab_fgmc"),
                 QString("1/1/0,1/1/0"));
        // Totals refreshed.
        QCOMPARE(child<QLCDNumber>(navigator, "epNum_ok")->intValue(), 4);
        // The counters are expected to read again from the bank once the run closes, without
        // reopening the navigator.
        QCOMPARE(child<QLCDNumber>(navigator, "epNum_Err")->intValue(), 1);
        QCOMPARE(child<QLabel>(navigator, "Lb_fs")->text(), QString("75.00"));
        // Column 3 of the section row shows the 4 answered questions.
        QCOMPARE(cellText(rowItems(navigator)[3], 3), QString("4"));
        QCOMPARE(currentRow(navigator), 3);

        // Nothing new is left for the answered questions; review lists them.
        // Q002 was wrong, so a wrong-question run opens.
        m_run->messages.clear();
        // SpeedButton2 opens the wrong-question run; only Q002 was wrong, so it lists exactly 1.
        int listed = 0;
        noteListedAndClose(listed);
        child<QPushButton>(navigator, "SpeedButton2")->click();
        QCOMPARE(listed, 1);
        QVERIFY(m_run->messages.isEmpty());
        navigator.close();
        QVERIFY(!navigator.isVisible());
    }

    // On a bank where nothing has been answered, both the wrong-question and review buttons find
    // empty lists. Each shows its message in order, and the navigator stays open.
    void emptyListsGiveTheirMessage() {
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        selectRow(navigator, 3);
        child<QPushButton>(navigator, "SpeedButton2")->click();
        child<QPushButton>(navigator, "SpeedButton3")->click();
        QCOMPARE(m_run->messages, (QStringList{"本章节下没有错题！", "本章节习题还未曾做过！"}));
        QVERIFY(navigator.isVisible());
    }

    // exec starts the modal loop; the zero timer then selects the section and starts a run from
    // inside that loop. The 50 ms timer records whether the navigator survived the run, and closes
    // it, which ends exec.
    void practiceInsideTheModalNavigator() {
        // The menu opens the navigator modally; a practice run must not end that loop.
        practice::ui::NavigatorWindow navigator(*m_module, context());
        bool stillOpen = false;
        int listed = 0;
        noteListedAndClose(listed);
        QTimer::singleShot(0, [&] {
            selectRow(navigator, 3);
            child<QPushButton>(navigator, "SpeedButton1")->click();
            QTimer::singleShot(50, [&] {
                stillOpen = navigator.isVisible();
                navigator.close();
            });
        });
        navigator.exec();
        // All 25 questions are new, so the new-question run lists them all.
        QCOMPARE(listed, 25);
        QVERIFY(stillOpen);
    }

    void keysAnswerAndMoveAndClosingRecords() {
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        // Letter keys pick options by position: C checks the third single-choice option.
        QTest::keyClick(&window, Qt::Key_C);
        QVERIFY(child<QAbstractButton>(window, "fcBG_one3")->isChecked());
        // Return records the answer on screen, C for Q001, and moves to question 2.
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.session().current(), 2);
        QCOMPARE(text("select E2_1 from tab_answ where A1='Q001'"), QString("C"));
        QTest::keyClick(&window, Qt::Key_B);
        // Backspace leaves Q002, recording its B, and returns to question 1, whose stored answer C
        // is shown again.
        QTest::keyClick(&window, Qt::Key_Backspace);
        QCOMPARE(window.session().current(), 1);
        QVERIFY(child<QAbstractButton>(window, "fcBG_one3")->isChecked());
        QTest::keyClick(&window, Qt::Key_A);
        window.close(); // the window manager's close button
        // Q001 now holds A in both E2 and E2_1, and E3 reads 2 after its two recordings; closing
        // the window recorded the A.
        QCOMPARE(text("select E2||E2_1||E3 from tab_answ where A1='Q001'"), QString("AA2"));
        QCOMPARE(text("select E2 from tab_answ where A1='Q002'"), QString("B"));
    }

    // answerTimes pairs type codes with milliseconds per gauge step. With a gauge maximum of 100,
    // 61 at 1200 ms gives 120 s; 66 is absent and falls back to 600 ms.
    void theGaugeRunsByTheAnswerTimesHandedIn() {
        // Single choice has 2 minutes, multiple choice no time of its own (600 ms per tick).
        context().answerTimes = {{61, 71}, {1200, 3000}};
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        QCOMPARE(window.session().currentRow()->A13, 61);
        QCOMPARE(window.session().gaugeInterval(), 1200);
        // Questions are shown twenty to a group, so group 2 holds 21 to 25; its third number
        // button opens Q023, the first multiple-choice question.
        click(window, "FlatSpeedButton2"); // the next group: questions 21..25
        click(window, "fcBG_th3");
        QCOMPARE(window.session().currentRow()->A13, 66);
        QCOMPARE(window.session().gaugeInterval(), 600);
    }

    // Loads the new-question list for section '100101' straight into a window and shows it without
    // a modal loop, so the test can drive it step by step.
    void openPractice(practice::ui::PracticeWindow& window) {
        QVERIFY(window.LoadQuestionList(
            practice::questionListFor(practice::PracticeMode::NewQuestions, "100101")));
        window.show();
    }

    void subjectTileStandsOnItsFirstChapter_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<int>("row");
        // The tree has eight rows: 1, 10, 1001, 100101, 2, 20, 200101, 3. Rows 2 and 6 are the
        // first rows beneath each subject's part; subject 3 has nothing beneath it, so its row 0
        // is expected.
        QTest::newRow("first subject") << 1 << 2;
        QTest::newRow("second subject") << 2 << 6;
        QTest::newRow("subject without chapters") << 3 << 0;
    }

    void subjectTileStandsOnItsFirstChapter() {
        QFETCH(int, subject);
        QFETCH(int, row);
        db().exec("insert into tab_kmmc (C1, C1_1, C2, bh) values ('2', '第二科', '第二科', 5),"
                  "('20', '第二篇', '第二篇', 6), ('200101', '第一节 通则', '第一节', 7),"
                  "('3', '第三科', '第三科', 8)");
        // The fourth argument is the subject the menu tile stands for; the tree and the navigator
        // must agree on the row chosen.
        practice::ui::NavigatorWindow navigator(*m_module, context(), nullptr, subject);
        navigator.show();
        QCOMPARE(rowItems(navigator).size(), 8);
        QCOMPARE(currentRow(navigator), row);
        QCOMPARE(navigator.navigator().current(), row);
    }

    void enterOnARowStartsNewPractice() {
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        int listed = 0;
        noteListedAndClose(listed);
        selectRow(navigator, 3);
        // Return on the section starts a new-question run with all 25 questions; Enter on the part
        // row gives the same refusal as the button.
        QTest::keyClick(grid(navigator), Qt::Key_Return);
        QCOMPARE(listed, 25);
        selectRow(navigator, 1);
        QTest::keyClick(grid(navigator), Qt::Key_Enter);
        QCOMPARE(m_run->messages, QStringList{"请选择具体章节目录！"});
    }

    void clickRightAfterOpeningIsIgnored() {
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* optionA = child<QAbstractButton>(window, "fcBG_one1");
        // A click within the double-click interval after opening is dropped. Waiting the interval
        // plus 50 ms lets the next click check the option.
        QTest::mouseClick(optionA, Qt::LeftButton); // the tail of the opening double-click
        QVERIFY(!optionA->isChecked());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(optionA, Qt::LeftButton);
        QVERIFY(optionA->isChecked());
    }

    void pageKeysMoveBetweenQuestions_data() {
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("page keys") << int(Qt::Key_PageDown) << int(Qt::Key_PageUp) << 0;
        QTest::newRow("ctrl arrows")
            << int(Qt::Key_Right) << int(Qt::Key_Left) << int(Qt::ControlModifier);
    }

    void pageKeysMoveBetweenQuestions() {
        QFETCH(int, forward);
        QFETCH(int, back);
        QFETCH(int, modifiers);
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        // Both key pairs step one question at a time: two forwards from 1 reach 3, one back gives
        // 2, and a second back from 1 stays at 1.
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QTest::keyClick(&window, Qt::Key(forward), mods);
        QTest::keyClick(&window, Qt::Key(forward), mods);
        QCOMPARE(window.session().current(), 3);
        QTest::keyClick(&window, Qt::Key(back), mods);
        QCOMPARE(window.session().current(), 2);
        QTest::keyClick(&window, Qt::Key(back), mods);
        QTest::keyClick(&window, Qt::Key(back), mods); // nothing before the first
        QCOMPARE(window.session().current(), 1);
    }

    void zoomIsStoredAndRestored() {
        {
            practice::ui::PracticeWindow window(*m_module, context());
            openPractice(window);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QCOMPARE(window.view().textZoom(), 100);
            // Each Ctrl+= or Ctrl+- moves by 10: 100 + 3 × 10 − 10 gives 120.
            QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
            QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
            QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
            QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(window.view().textZoom(), 120);
            auto* text = child<QTextEdit>(window, "Re1");
            // The pane's 16-pixel base font scales with the zoom: 16 × 120 / 100 = 19 in integer
            // arithmetic.
            QCOMPARE(text->document()->defaultFont().pixelSize(), 16 * 120 / 100);
            // One wheel notch (120 units) upwards with Ctrl held adds another 10, giving 130.
            QWheelEvent wheel(QPointF(5, 5), text->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(text->viewport(), &wheel);
            QCOMPARE(window.view().textZoom(), 130);
            window.close();
        }
        // The block closes and destroys the window before this read, and the last zoom is found in
        // tab_setting; a new window starts from it.
        QCOMPARE(text("select Value from tab_setting where Name='QuestionZoom'"), QString("130"));
        practice::ui::PracticeWindow again(*m_module, context());
        openPractice(again);
        QCOMPARE(again.view().textZoom(), 130);
    }

    void verdictAndNumbersReadAsText() {
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        QTest::keyClick(&window, Qt::Key_B); // the key is A
        child<QPushButton>(window, "epEfTrBtn3")->click();
        auto* verdict = child<QLabel>(window, "Lb_verdict");
        // Verdicts, number buttons, the position, the clock and the gauge are checked as a screen
        // reader reads them: text in Name, and each number button's state in Description.
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(verdict);
        QVERIFY(said);
        QCOMPARE(said->text(QAccessible::Name), QString("很遗憾，做错了，请继续努力！"));
        auto* first = QAccessible::queryAccessibleInterface(child<QWidget>(window, "fcBG_th1"));
        QCOMPARE(first->text(QAccessible::Description), QString("做错"));
        auto* second = QAccessible::queryAccessibleInterface(child<QWidget>(window, "fcBG_th2"));
        QCOMPARE(second->text(QAccessible::Description), QString("未做"));
        QTest::keyClick(&window, Qt::Key_PageDown);
        QTest::keyClick(&window, Qt::Key_A);
        child<QPushButton>(window, "epEfTrBtn3")->click();
        QCOMPARE(said->text(QAccessible::Name), QString("恭喜你，做对了！"));
        QCOMPARE(second->text(QAccessible::Description), QString("做对"));
        auto* position = QAccessible::queryAccessibleInterface(child<QWidget>(window, "Label12"));
        // The position label's accessible name spells out the question number and how often it has
        // appeared.
        QCOMPARE(position->text(QAccessible::Name), QString("第 2 题（第 1 次出现）"));
        auto* clock = QAccessible::queryAccessibleInterface(child<QWidget>(window, "epLabel1"));
        const QString time = child<QLabel>(window, "epLabel1")->text();
        QVERIFY(time.contains(':'));
        QCOMPARE(clock->text(QAccessible::Name), "时钟：" + time);
        // The gauge is a progress bar with its value.
        auto* gauge = QAccessible::queryAccessibleInterface(child<QWidget>(window, "epIndiGauge1"));
        // The gauge exposes a value interface with maximum 100, the same scale as the answer-time
        // steps.
        QCOMPARE(gauge->role(), QAccessible::ProgressBar);
        QCOMPARE(gauge->text(QAccessible::Name), QString("答题时间"));
        QVERIFY(gauge->valueInterface());
        QCOMPARE(gauge->valueInterface()->maximumValue().toInt(), 100);
    }

    void navigatorHeadingAndCountersRead() {
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        auto* heading = QAccessible::queryAccessibleInterface(child<QWidget>(navigator, "Image11"));
        QCOMPARE(heading->text(QAccessible::Name), QString("章节练习"));
        auto* all = child<QWidget>(navigator, "epNum_all");
        QLabel* caption = nullptr;
        // The caption for the total counter is found through its buddy link, not by object name.
        for (QLabel* label : navigator.findChildren<QLabel*>())
            if (label->buddy() == all)
                caption = label;
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString("总习题数"));
        auto* value = QAccessible::queryAccessibleInterface(all);
        // The value is in the name, where every screen reader reads it.
        QCOMPARE(value->text(QAccessible::Name), QString("总习题数：25"));
        QCOMPARE(value->text(QAccessible::Value), QString("25"));

        // The syllabus is a tree to assistive technology: levels and expanded rows.
        QAccessibleInterface* tree =
            QAccessible::queryAccessibleInterface(child<QWidget>(navigator, "DBGrid1"));
        QCOMPARE(tree->role(), QAccessible::Tree);
        QCOMPARE(tree->text(QAccessible::Name), QString("章节目录"));
        QAccessibleTableInterface* table = tree->tableInterface();
        QVERIFY(table);
        // All four syllabus rows are reported; the subject reports as expandable and expanded, and
        // the leaf section does not.
        QCOMPARE(table->rowCount(), 4);
        QAccessibleInterface* subject = table->cellAt(0, 0);
        QVERIFY(subject);
        QCOMPARE(subject->role(), QAccessible::TreeItem);
        QCOMPARE(subject->text(QAccessible::Name), QString("第一科"));
        QVERIFY(subject->state().expandable);
        QVERIFY(subject->state().expanded);
        QAccessibleInterface* chapter = table->cellAt(3, 0);
        QCOMPARE(chapter->text(QAccessible::Name), QString("第一节"));
        QVERIFY(!chapter->state().expandable);
    }

    void windowsGrowAndStayOnSmallScreens() {
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        // The window can be maximised and may grow well past its design width, yet opens no larger
        // than the screen's free area.
        QVERIFY(window.maximumWidth() > 1000);
        const QSize room = window.screen()->availableGeometry().size();
        QVERIFY(window.width() <= room.width() && window.height() <= room.height());
        auto* text = child<QWidget>(window, "Re1");
        const int before = text->width();
        window.resize(window.width() + 300, window.height() + 200);
        // A short wait lets the layout apply the new size before the question pane is measured.
        QTest::qWait(10);
        QVERIFY2(text->width() > before, "the question area grows with the window");
    }

    // The Tab walk starts on the first type button with Tab as the focus reason.
    void tabVisitsTheBoardsThenTheCommandsAndSpacePresses() {
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        child<QWidget>(window, "fcBG_tx0")->setFocus(Qt::TabFocusReason);
        QStringList visited;
        // Disabled controls are passed over: 简答题 (no such question), the previous group and
        // the previous question.
        for (int i = 0; i < 3 + 20 + 1 + 2 + 2; ++i) {
            // 3 + 20 + 1 + 2 + 2 = 28 presses: three enabled type buttons, twenty number buttons,
            // the next-group button, the bookmark and recite buttons, and the next and finish
            // buttons. fcBG_tx3 and the previous buttons are skipped as disabled.
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            visited << focused->objectName();
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QStringList expected{"fcBG_tx0", "fcBG_tx1", "fcBG_tx2"};
        for (int i = 1; i <= 20; ++i)
            expected << QString("fcBG_th%1").arg(i);
        expected << "FlatSpeedButton2"
                 << "epEfTrBtnMark"
                 << "epEfTrBtnRecite"
                 << "epEfTrBtn2"
                 << "epEfTrBtn3";
        QCOMPARE(visited, expected);
        // Space on a focused number button moves to its question, as a click does.
        auto* third = child<QAbstractButton>(window, "fcBG_th3");
        // Space on a focused number button must move to question 3, just as a click does.
        third->setFocus(Qt::TabFocusReason);
        QTest::keyClick(third, Qt::Key_Space);
        QCOMPARE(window.session().current(), 3);
    }

    void tabWalksTheNavigatorInReadingOrderShowingTheFocus() {
        // Guidance for the chapter, so that "解析指导" beside the listing is reached too.
        db().exec("update tab_kmmc set jx = cast('{\\rtf1 guidance}' as blob) where C1 = '100101'");
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        QApplication::setActiveWindow(&navigator);
        QVERIFY(QTest::qWaitForWindowActive(&navigator));
        selectRow(navigator, 3);
        auto* listing = grid(navigator);
        listing->setFocus(Qt::TabFocusReason);
        // The listing, the button beside it, then the row beneath from left to right, and round.
        const QStringList expected{"DBGrid1",      "epEfButton4",  "CheckRecite",  "SpeedButton1",
                                   "SpeedButton2", "SpeedButton3", "SpeedButton8", "SpeedButton5",
                                   "SpeedButton7", "SpeedButton4", "SpeedButton6", "DBGrid1"};
        // The expected order ends where it began, so a twelfth entry proves the cycle wraps back
        // to the listing.
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            visited << focused->objectName();
            if (auto* button = qobject_cast<ui::ShapeButton*>(focused)) {
                // The focus is drawn: the button looks different once it leaves.
                const QImage with = button->grab().toImage();
                listing->setFocus(Qt::TabFocusReason);
                const QImage without = button->grab().toImage();
                button->setFocus(Qt::TabFocusReason);
                QVERIFY2(with != without, qPrintable(button->objectName()));
            }
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    void contentThatCannotBeShownLeavesPanesEmptyOrPlain() {
        question::ui::QuestionView view;
        view.resize(600, 400);
        view.show();
        // A grouped question whose stem row is absent shows an empty stem pane, with the plain
        // non-RTF bytes shown unchanged in Re2.
        question::QuestionContent content;
        content.id = "G1-1";
        content.grouped = true;
        const std::string notRtf = "plain words, not rich text";
        content.text.assign(notRtf.begin(), notRtf.end());
        view.showContent(content); // stem row missing
        QCOMPARE(child<QTextEdit>(view, "Re1")->toPlainText(), QString());
        QVERIFY(child<QTextEdit>(view, "Re2")->isVisible());
        QCOMPARE(child<QTextEdit>(view, "Re2")->toPlainText(), QString::fromStdString(notRtf));
        // Unbalanced RTF is not a grouped question, so Re2 hides; the stem pane still shows the
        // readable words.
        const std::string broken = "{\\rtf1 {\\b unclosed";
        content = question::QuestionContent{};
        content.id = "Q1";
        content.text.assign(broken.begin(), broken.end());
        view.showContent(content);
        QVERIFY(!child<QTextEdit>(view, "Re2")->isVisible());
        QVERIFY(child<QTextEdit>(view, "Re1")->toPlainText().contains("unclosed"));
    }

    void doubleClickStartsNewQuestions() {
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        int listed = 0;
        std::string sql;
        noteListedAndClose(listed, &sql);
        selectRow(navigator, 3);
        // The doubleClicked signal is emitted directly, as a double click on the section would.
        // The list SQL is expected to order by type, section and then xx, the insertion order
        // addQuestion gives.
        emit grid(navigator)->doubleClicked(rowItems(navigator)[3]);
        QCOMPARE(listed, 25);
        QVERIFY(QString::fromStdString(sql).endsWith("order by a13,a10,xx"));
    }

    void gaugeTurnsRedAboveStep65_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("colour");
        // Each row gives a gauge value, a step to sample and the expected colour: lit steps above
        // 65 are red, lit steps below are green, and unlit steps are dark.
        QTest::newRow("green lit") << 40 << 30 << "green";
        QTest::newRow("red lit") << 90 << 80 << "red";
        QTest::newRow("red unlit") << 50 << 80 << "dark";
        QTest::newRow("full") << 100 << 99 << "red";
    }

    void gaugeTurnsRedAboveStep65() {
        QFETCH(int, value);
        QFETCH(int, step);
        QFETCH(QString, colour);
        practice::ui::TimeGauge gauge;
        // The gauge is 204 pixels high; the pixel for step s is read at y = 203 − s × 2. Step 30
        // is y = 143 and step 99 is y = 5.
        gauge.resize(16, 204);
        gauge.setValue(value);
        const QImage image = gauge.grab().toImage();
        // Steps fill from the bottom: step s sits at s percent of the height from below.
        const QColor pixel = image.pixelColor(8, 203 - (step * 200 / 100));
        if (colour == "green")
            QVERIFY2(pixel.green() > 150 && pixel.red() < 100, qPrintable(pixel.name()));
        else if (colour == "red")
            QVERIFY2(pixel.red() > 150 && pixel.green() < 100, qPrintable(pixel.name()));
        else
            QVERIFY2(pixel.red() < 100 && pixel.green() < 100, qPrintable(pixel.name()));
    }

    void layouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("navigatorSize");
        QTest::addColumn<QSize>("practiceSize");
        // Design sizes for each screen mode, navigator and practice window; each is expected
        // bounded by the room the screen leaves.
        QTest::newRow("1024") << "1024" << QSize(935, 611) << QSize(1000, 700);
        QTest::newRow("800") << "800" << QSize(761, 480) << QSize(780, 490);
    }

    void layouts() {
        QFETCH(QString, mode);
        QFETCH(QSize, navigatorSize);
        QFETCH(QSize, practiceSize);
        context().screenMode = testing::screenModeNamed(mode);
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        // The design size, within the screen's free area less room for the frame.
        const QSize room = tessaro::ui::screenRoom(navigator);
        QCOMPARE(navigator.size(), navigatorSize.boundedTo(room));
        // Sized while being shown, the window must still end up centred and on the screen.
        const QRect area = navigator.screen()->availableGeometry();
        const QRect frame = navigator.frameGeometry();
        QVERIFY(area.contains(frame.topLeft()));
        // Centring is held to within one pixel, and only on the axes where the frame fits the free
        // area.
        if (frame.width() <= area.width())
            QVERIFY(std::abs(frame.center().x() - area.center().x()) <= 1);
        if (frame.height() <= area.height())
            QVERIFY(std::abs(frame.center().y() - area.center().y()) <= 1);
        practice::ui::PracticeWindow practice(*m_module, context());
        QCOMPARE(practice.size(), practiceSize.boundedTo(room));
    }

    // 25 + 38 = 63 questions, twenty to a group: 20, 20, 20 and 3, so four groups.
    void groupButtonsReachEveryGroup() {
        // 63 questions in four groups: each group button is usable up to the last group.
        for (int i = 26; i <= 63; ++i)
            addQuestion(QString("Q%1").arg(i, 3, 10, QChar('0')).toStdString(), "A", 61, "");
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        QCOMPARE(child<QLabel>(window, "Lb_zs")->text(), QString("4"));
        for (int group = 2; group <= 4; ++group) {
            click(window, "FlatSpeedButton2");
            QCOMPARE(child<QLabel>(window, "Lb_zb")->text(), QString::number(group));
            // The next-group button switches off only at group 4, and the previous one stays on
            // through groups 2 to 4.
            QCOMPARE(child<QWidget>(window, "FlatSpeedButton2")->isEnabled(), group < 4);
            QVERIFY(child<QWidget>(window, "FlatSpeedButton1")->isEnabled());
        }
        // Group 4 holds only questions 61 to 63, so its fourth number button is disabled, and
        // entering the group opens question 61.
        QVERIFY(!child<QWidget>(window, "fcBG_th4")->isEnabled());
        QCOMPARE(window.session().current(), 61);
        for (int group = 3; group >= 1; --group) {
            click(window, "FlatSpeedButton1");
            QCOMPARE(child<QLabel>(window, "Lb_zb")->text(), QString::number(group));
            QVERIFY(child<QWidget>(window, "FlatSpeedButton2")->isEnabled());
            QCOMPARE(child<QWidget>(window, "FlatSpeedButton1")->isEnabled(), group > 1);
        }
    }

    void previousQuestionOverAGroupEdgeOpensItsLastQuestion_data() {
        QTest::addColumn<int>("key");
        // Key 0 means the "上一题" button epEfTrBtn1; the other rows press the key instead.
        QTest::newRow("上一题") << 0;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
        QTest::newRow("PgUp") << int(Qt::Key_PageUp);
    }

    void previousQuestionOverAGroupEdgeOpensItsLastQuestion() {
        QFETCH(int, key);
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        // The next group opens on question 21, its first question; stepping back crosses the edge
        // into group 1.
        click(window, "FlatSpeedButton2");
        QCOMPARE(window.session().current(), 21);
        if (key == 0)
            click(window, "epEfTrBtn1");
        else
            QTest::keyClick(&window, Qt::Key(key));
        QCOMPARE(child<QLabel>(window, "Lb_zb")->text(), QString("1"));
        QCOMPARE(window.session().current(), 20);
        // The move lands on question 20, the last of group 1: its number button is checked, not
        // the group's first, and a further step back reaches 19.
        QCOMPARE(child<QLabel>(window, "Label12")->text(), QString("20"));
        QVERIFY(child<QAbstractButton>(window, "fcBG_th20")->isChecked());
        QVERIFY(!child<QAbstractButton>(window, "fcBG_th1")->isChecked());
        click(window, "epEfTrBtn1");
        QCOMPARE(window.session().current(), 19);
    }

    void lettersBeyondTheOptionsLeaveTheAnswer_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("option");
        // Type 0 stays on the single-choice board; type 2 switches to fcBG_tx2, multiple choice.
        // The option names the third button of the board in use.
        QTest::newRow("single choice") << 0 << "fcBG_one3";
        QTest::newRow("multiple choice") << 2 << "fcBG_many3";
    }

    void lettersBeyondTheOptionsLeaveTheAnswer() {
        QFETCH(int, type);
        QFETCH(QString, option);
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        if (type != 0)
            click(window, qPrintable(QString("fcBG_tx%1").arg(type)));
        QTest::keyClick(&window, Qt::Key_C);
        // With four options, E and F fall outside them and leave C as the answer.
        QTest::keyClick(&window, Qt::Key_E); // four options: A to D
        QTest::keyClick(&window, Qt::Key_F);
        QVERIFY(child<QAbstractButton>(window, qPrintable(option))->isChecked());
        click(window, "epEfTrBtn2");
        // Moving on with "下一题" records C on the question on screen: Q001 for single choice, or
        // Q023, the first multiple-choice question.
        const std::string id = type == 0 ? "Q001" : "Q023";
        QCOMPARE(text("select E2_1 from tab_answ where A1 = '" + id + "'"), QString("C"));
    }

    void unvoidingANewQuestionLeavesItNew() {
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        // The void button toggles: the first click voids Q001 and relabels the button "取消作废"; the
        // second click cancels the void.
        click(window, "epEfTrBtn10");
        QCOMPARE(child<QPushButton>(window, "epEfTrBtn10")->text(), QString("取消作废"));
        click(window, "epEfTrBtn10");
        QCOMPARE(child<QLabel>(window, "Label21")->text(), QString("本题曾被作废，现已被您取消！"));
        click(window, "epEfTrBtn99");
        practice::ui::PracticeWindow again(*m_module, context());
        openPractice(again);
        // A fresh window still lists all 25 questions and starts at Q001, so a cancelled void
        // leaves the question new.
        QCOMPARE(child<QLabel>(again, "Lb_ts")->text(), QString("25"));
        QCOMPARE(QString::fromStdString(again.session().currentRow()->A1), QString("Q001"));
    }

    void readingWithoutAnsweringCountsAsStudyTime() {
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        // Twelve minutes pass with nothing answered; closing writes a study-time row with no
        // answers and 00:12:00.
        m_run->clock().advance(std::chrono::minutes(12));
        click(window, "epEfTrBtn99");
        QCOMPARE(text("select A2||'/'||D1 from tab_rz where A1 = '2026-05-20'"),
                 QString("0/00:12:00"));
    }

    void questionTimeStandsStillWhileEditing() {
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        // No answer times are set here, so the gauge uses 600 ms per step; 100 steps make a
        // minute, and 6 seconds is a tenth of it.
        m_run->clock().advance(std::chrono::seconds(6)); // a tenth of the minute
        const int before = window.session().gauge();
        QVERIFY(before > 0 && before < 100);
        bool edited = false;
        // The edit window is handled through the hook. Twenty minutes pass inside it before "取消",
        // and none of them must reach the gauge.
        practice::ui::PracticeWindow::setEditHook([&](authoring::ui::EditWindow& editor) {
            auto* shown = &editor;
            QTimer::singleShot(0, [this, shown, &edited] {
                m_run->clock().advance(std::chrono::minutes(20)); // the learner edits at length
                click(*shown, "SpeedButton3");                    // 取消
                edited = true;
            });
        });
        click(window, "epEfTrBtn11");
        practice::ui::PracticeWindow::setEditHook({});
        QVERIFY(edited);
        QCOMPARE(window.session().gauge(), before);
        // Waiting one step plus 100 ms shows the gauge is running again but did not jump: its
        // value still equals the value before editing.
        QTest::qWait(window.session().gaugeInterval() + 100);
        QCOMPARE(child<practice::ui::TimeGauge>(window, "epIndiGauge1")->value(), before);
        QVERIFY2(!m_run->messages.contains("到时间了"), qPrintable(m_run->messages.join('|')));
        QVERIFY(window.session().gaugeRunning());
    }

    // At night: the dark look, coloured question text that stays readable, the question read
    // aloud with F8, then after checking the answer the verdict and the explanation.
    void darkLookAndReadingAloud() {
        // Colour 1 is black and colour 2 navy, both dark inks that would be hard to read on a dark
        // page unless the view adjusts them.
        const std::string coloured = "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue0;"
                                     "\\red0\\green0\\blue128;}\\cf1 Black words \\cf2 navy "
                                     "words\\par A. first\\par B. second}";
        auto exer = db().prepare("update tab_exer set A15 = ? where A1 = 'Q001'");
        exer.bind(1, store::Blob(coloured.begin(), coloured.end())).run();
        // The problems the small bank already has are recorded first, so the run is held only to
        // adding none.
        const QStringList problemsBefore = bankProblems();
        ui::look::setScheme(*qApp, ui::Scheme::Dark);
        testing::Heard heard;
        testing::VoiceScope voice(heard);
        // A speech-rate setting of −5 is expected to reach the voice as a rate of −1.0.
        m_module->settings().setInteger(store::Setting::SpeechRate, -5);
        {
            practice::ui::PracticeWindow window(*m_module, context());
            openPractice(window);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Every run of the question reads on the dark page.
            const ui::Tones& dark = ui::look::current();
            auto* pane = child<QTextEdit>(window, "Re1");
            int runs = 0;
            for (QTextBlock block = pane->document()->begin(); block.isValid();
                 block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    // Each text fragment of every block is checked against the dark scheme's base
                    // colour, using the 4.5 contrast ratio as the floor.
                    const QBrush brush = it.fragment().charFormat().foreground();
                    // A run without a colour of its own is in the pane's text colour.
                    const QColor ink = brush.style() == Qt::NoBrush
                                           ? pane->palette().color(QPalette::Text)
                                           : brush.color();
                    const richtext::Color shown{std::uint8_t(ink.red()), std::uint8_t(ink.green()),
                                                std::uint8_t(ink.blue())};
                    QVERIFY2(richtext::contrastRatio(shown, dark.base) >= 4.5,
                             qPrintable(it.fragment().text() + " " + ink.name()));
                    ++runs;
                }
            QVERIFY(runs >= 2);
            QVERIFY(!child<QWidget>(window, "Panel1")->styleSheet().contains("white"));

            auto* read = child<QToolButton>(window, "ReadAloudButton");
            QVERIFY(read->isVisible());
            QTest::keyClick(&window, Qt::Key_F8);
            QVERIFY(read->isChecked());
            QCOMPARE(heard.rate, -1.0);
            heard.finishAll();
            // The stem and each option paragraph are spoken as separate texts.
            QCOMPARE(heard.texts, QStringList({"Black words navy words", "A. first", "B. second"}));
            QVERIFY(!read->isChecked());

            QTest::keyClick(&window, Qt::Key_B); // the key is A
            child<QPushButton>(window, "epEfTrBtn3")->click();
            heard.texts.clear();
            QTest::keyClick(&window, Qt::Key_F8);
            heard.finishAll();
            // Reading after checking repeats the three question texts first, which mid(3) skips,
            // then the verdict, both answers and the explanation.
            QCOMPARE(heard.texts.mid(3), QStringList({"很遗憾，做错了，请继续努力！", "你的答案：B",
                                                      "正确答案：A", "解析：", "because"}));
            // Moving on stops a reading under way.
            QTest::keyClick(&window, Qt::Key_F8);
            QVERIFY(read->isChecked());
            // PgDn moves on and stops a reading started by F8, which unchecks the read-aloud
            // button.
            QTest::keyClick(&window, Qt::Key_PageDown);
            QVERIFY(!read->isChecked());
            window.close();
        }
        ui::look::setScheme(*qApp, ui::Scheme::Light);
        // The scheme is back to light; Q001 holds the B checked during the run.
        QCOMPARE(text("select E2 from tab_answ where A1='Q001'"), QString("B"));
        // The run leaves the bank as the check found it (this small bank lacks the demo's
        // reserved rows from the start).
        QCOMPARE(bankProblems(), problemsBefore);
    }

    void everyControlHasAnAccessibleName() {
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        QStringList unnamed = unnamedControls(navigator);
        practice::ui::PracticeWindow window(*m_module, context());
        openPractice(window);
        // Unnamed controls are collected from both windows and reported together, so a single
        // failure lists them all.
        unnamed += unnamedControls(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    void bookmarksFromTheKeyAndTheButtonReachTheNavigatorAndTheirRun() {
        const QStringList problemsBefore = bankProblems();
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        selectRow(navigator, 3);
        // Column 6 of the listing counts bookmarks and starts at 0, so the bookmark run is refused
        // with a hint.
        QCOMPARE(grid(navigator)->model()->headerData(6, Qt::Horizontal).toString(),
                 QString("收藏"));
        QCOMPARE(cellText(rowItems(navigator)[3], 6), QString("0"));
        child<QPushButton>(navigator, "SpeedButton8")->click();
        QCOMPARE(m_run->messages, QStringList{"本章节下没有收藏的题目！按 Ctrl+D 或“收藏”按钮可收藏"
                                              "正在做的题目。"});
        m_run->messages.clear();

        bool ran = false;
        practice::ui::NavigatorWindow::setPracticeHook([&](practice::ui::PracticeWindow& window) {
            auto* shown = &window;
            QTimer::singleShot(0, [shown, &ran] {
                auto& w = *shown;
                QApplication::setActiveWindow(&w);
                auto* mark = child<QPushButton>(w, "epEfTrBtnMark");
                QVERIFY(!child<QLabel>(w, "Lb_mark")->isVisible());
                QCOMPARE(mark->text(), QString("收藏"));
                // Q001 by the key, Q002 by the button, Q003 marked and unmarked again.
                QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
                // Ctrl+D marks Q001, which shows the mark label, flips the button text and
                // accessible name, and adds a star and "已收藏" to its number button.
                QVERIFY(child<QLabel>(w, "Lb_mark")->isVisible());
                QCOMPARE(mark->text(), QString("取消收藏"));
                QCOMPARE(mark->accessibleName(), QString("取消收藏"));
                QCOMPARE(child<QAbstractButton>(w, "fcBG_th1")->text(), QString("1★"));
                QVERIFY(child<QAbstractButton>(w, "fcBG_th1")
                            ->accessibleDescription()
                            .endsWith("已收藏"));
                // The next question, Q002, starts unmarked; it is marked with the button before
                // moving to Q003.
                click(w, "epEfTrBtn2");
                QVERIFY(!child<QLabel>(w, "Lb_mark")->isVisible());
                click(w, "epEfTrBtnMark");
                click(w, "epEfTrBtn2");
                QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
                // Pressing Ctrl+D twice on Q003 marks and unmarks it, leaving its number button
                // plain.
                QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
                QCOMPARE(child<QAbstractButton>(w, "fcBG_th3")->text(), QString("3"));
                ran = !QTest::currentTestFailed();
                w.close();
            });
        });
        child<QPushButton>(navigator, "SpeedButton1")->click();
        QVERIFY(ran);
        // Only Q001 and Q002 remain in tab_mark; the subject row counts them as well as the
        // section.
        QCOMPARE(text("select group_concat(qid) from (select qid from tab_mark order by qid)"),
                 QString("Q001,Q002"));
        QCOMPARE(cellText(rowItems(navigator)[0], 6), QString("2")); // the subject counts them too
        QCOMPARE(cellText(rowItems(navigator)[3], 6), QString("2"));

        // "收藏题目" runs the chapter's marked questions, answered ones included.
        int listed = 0;
        noteListedAndClose(listed);
        child<QPushButton>(navigator, "SpeedButton8")->click();
        // The bookmark run lists both marked questions.
        QCOMPARE(listed, 2);
        QVERIFY(m_run->messages.isEmpty());
        QCOMPARE(bankProblems(), problemsBefore);
    }

    void reciteModeShowsTheKeyAndExplanationAndRecordsNothing() {
        const QStringList problemsBefore = bankProblems();
        // Joins the answer fields, the study-time and revision-log row counts, and the syllabus
        // counters into one string, so any write from recite mode changes it.
        const auto recorded = [this] {
            return text(
                       "select group_concat(A1||coalesce(E2,'-')||E3||E4||F1, ';') from tab_answ") +
                   text("select count(*) from tab_rz") + text("select count(*) from tab_revlog") +
                   text("select group_concat(C4||'/'||D1||'/'||D2, ';') from tab_kmmc");
        };
        const QString before = recorded();
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        selectRow(navigator, 3);
        auto* recite = child<QCheckBox>(navigator, "CheckRecite");
        QCOMPARE(recite->accessibleName(), QString("背题模式"));
        recite->setFocus();
        // Space on the focused box ticks it, as a learner would from the keyboard.
        QTest::keyClick(recite, Qt::Key_Space); // the learner ticks it from the keyboard
        QVERIFY(recite->isChecked());
        bool ran = false;
        practice::ui::NavigatorWindow::setPracticeHook([&](practice::ui::PracticeWindow& window) {
            auto* shown = &window;
            QTimer::singleShot(0, [this, shown, &ran] {
                auto& w = *shown;
                QApplication::setActiveWindow(&w);
                auto* banner = child<QLabel>(w, "Lb_recite");
                QVERIFY(banner->isVisible());
                QVERIFY(banner->text().contains("不记录答题"));
                QVERIFY(child<QWidget>(w, "Re_recite")->isVisible());
                QVERIFY(child<QTextEdit>(w, "Re_recite")->toPlainText().contains("because"));
                QVERIFY2(child<QAbstractButton>(w, "fcBG_one1")->isChecked(), "the key is marked");
                QVERIFY2(!child<QPushButton>(w, "epEfTrBtn10")->isEnabled(), "no voiding");
                // Answering, checking and moving on record nothing.
                click(w, "fcBG_one2");
                // Checking an answer in recite mode gives only a message, and picking option 2
                // records nothing.
                click(w, "epEfTrBtn3");
                QCOMPARE(m_run->messages, QStringList{"背题模式不记录答题。"});
                click(w, "epEfTrBtn2");
                QVERIFY(child<QAbstractButton>(w, "fcBG_one1")->isChecked());
                // Twenty minutes pass in recite mode; the snapshot comparison after the run
                // expects no study time from them either.
                m_run->clock().advance(std::chrono::minutes(20));
                // Ctrl+B leaves recite mode: practice as usual, the banner gone.
                QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
                // Ctrl+B leaves recite mode: the banner and explanation pane hide, the key is no
                // longer pre-selected, and the button offers "背题" again.
                QVERIFY(!banner->isVisible());
                QVERIFY(!child<QWidget>(w, "Re_recite")->isVisible());
                QVERIFY(!child<QAbstractButton>(w, "fcBG_one1")->isChecked());
                QCOMPARE(child<QPushButton>(w, "epEfTrBtnRecite")->text(), QString("背题"));
                // And back on by the button.
                click(w, "epEfTrBtnRecite");
                QVERIFY(banner->isVisible());
                ran = !QTest::currentTestFailed();
                w.close();
            });
        });
        child<QPushButton>(navigator, "SpeedButton1")->click();
        QVERIFY(ran);
        QCOMPARE(recorded(), before);
        // The choice is the bank's: the navigator opens with it next time.
        navigator.close();
        // The box is expected to be ticked in a new navigator, so the choice is stored in the bank
        // rather than in the window.
        practice::ui::NavigatorWindow again(*m_module, context());
        QVERIFY(child<QCheckBox>(again, "CheckRecite")->isChecked());
        QCOMPARE(bankProblems(), problemsBefore);
    }

    void everyTypeIsAnsweredOnAPageOfItsOwn() {
        // A chapter that mixes a choice question with every type without a page of its own,
        // true/false and a code the program does not know: each shows the page it is
        // answered on (never the page the question before showed), is recorded and counted.
        db().exec("insert into tab_kmmc (C1, C1_1, C2, bh) values "
                  "('100102', '第二节 分类', '第二节', 5)");
        // Each case gives a question id, its type code, its key, the page expected for it, and
        // what to answer.
        const struct {
            const char* id;
            int type;
            const char* key;
            int page;
            const char* answer; ///< "会" / "不会" on the self-graded page, else what is pressed
        } cases[] = {           // in the run's order, by type code
                     {"T2", 11, "1", store::kSelfAssessed, "会"},
                     {"T3", 14, "1", store::kSelfAssessed, "不会"},
                     {"T6", 31, "A", store::kTrueFalse, "对"},
                     {"T1", 61, "B", store::kSingle, "B"},
                     {"T5", 64, "1", store::kSelfAssessed, "会"},
                     {"T4", 70, "1", store::kSelfAssessed, "会"},
                     {"T7", 99, "1", store::kSelfAssessed, "会"}};
        // Every case lands in the new section '100102', row 4 of the listing.
        for (const auto& c : cases) {
            addQuestion(c.id, c.key, c.type, "");
            db().prepare("update tab_answ set A10 = '100102' where A1 = ?").bind(1, c.id).run();
        }
        // The seven new questions are added to the totals of the subject, part and chapter too, so
        // the counts stay consistent for the bank check.
        db().exec("update tab_kmmc set C3 = C3 + 7 where C1 in ('1', '10', '1001');"
                  "update tab_kmmc set C3 = 7 where C1 = '100102'");
        const QStringList problemsBefore = bankProblems(); // the small bank's own gaps

        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        selectRow(navigator, 4);
        bool ran = false;
        practice::ui::NavigatorWindow::setPracticeHook([&](practice::ui::PracticeWindow& window) {
            auto* shown = &window;
            QTimer::singleShot(0, [&, shown] {
                auto& view = shown->view();
                // The run goes in type-code order, which is the order of cases; each question's
                // page is checked before answering.
                for (const auto& c : cases) {
                    QCOMPARE(QString::fromStdString(shown->session().currentRow()->A1),
                             QString(c.id));
                    QCOMPARE(view.page(), c.page);
                    if (c.page == store::kSelfAssessed) {
                        auto* list = child<QComboBox>(*shown, "FlatComboBox1");
                        QVERIFY(list->isVisible());
                        list->setFocus();
                        // One Down selects "不会" and a second selects "会"; the graded page also
                        // keeps the comparison button off.
                        QTest::keyClick(list, Qt::Key_Down);
                        if (QString(c.answer) == "会")
                            QTest::keyClick(list, Qt::Key_Down);
                        QCOMPARE(list->currentText(), QString(c.answer));
                        QVERIFY2(!child<QPushButton>(*shown, "epEfTrBtn6")->isEnabled(),
                                 "no comparison panel for a graded question");
                    } else if (c.page == store::kTrueFalse) {
                        click(*shown, "fcBG_yn1");
                    } else {
                        click(*shown, "fcBG_one2");
                    }
                    click(*shown, "epEfTrBtn3");
                    QCOMPARE(m_run->messages, QStringList{});
                    // T7 is the last question, so no "下一题" follows it.
                    if (std::string(c.id) != "T7")
                        click(*shown, "epEfTrBtn2");
                }
                ran = !QTest::currentTestFailed();
                shown->close();
            });
        });
        child<QPushButton>(navigator, "SpeedButton1")->click();
        QVERIFY(ran);
        // Self-graded questions record 1 for "会" and 0 for "不会", so T3 holds 0. Choice and
        // true/false questions record the option pressed.
        QCOMPARE(text("select group_concat(A1 || '=' || E2, ' ') from "
                      "(select * from tab_answ where A10 = '100102' order by A1)"),
                 QString("T1=B T2=1 T3=0 T4=1 T5=1 T6=A T7=1"));
        // Seven answered, one graded 不会.
        QCOMPARE(text("select C4 || '/' || D2 from tab_kmmc where C1 = '100102'"), QString("7/1"));
        QCOMPARE(bankProblems(), problemsBefore);
    }

private:
    QString noteText;

    /// Visible controls a person operates that a screen reader could not name.
    static QStringList unnamedControls(QWidget& window) {
        QStringList unnamed;
        // Buttons, item views other than headers, and text panes count as operated; hidden ones
        // are skipped.
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // A grid's header is part of the grid, which carries the name.
            const bool operated =
                qobject_cast<QAbstractButton*>(widget) ||
                (qobject_cast<QAbstractItemView*>(widget) && !qobject_cast<QHeaderView*>(widget)) ||
                qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
            if (!operated || !widget->isVisibleTo(&window))
                continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            // A missing interface or a blank name is listed as "objectName(ClassName)".
            if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << widget->objectName() + "(" + widget->metaObject()->className() + ")";
        }
        return unnamed;
    }

    void runInside(practice::ui::PracticeWindow& window) {
        QCOMPARE(window.windowTitle(), QString("练习新题"));
        QCOMPARE(child<QLabel>(window, "epLabel2")->text(), QString("第一节 总则"));
        // 25 questions in groups of twenty make 2 groups.
        QCOMPARE(child<QLabel>(window, "Lb_zs")->text(), QString("2"));
        QCOMPARE(child<QLabel>(window, "Lb_ts")->text(), QString("25"));
        auto& view = window.view();
        QCOMPARE(view.page(), 0);
        // Before any answer is checked, the compare button is off; the window opens on page 0,
        // single choice.
        QVERIFY(!child<QPushButton>(window, "epEfTrBtn6")->isEnabled());

        // Q001 right, checked, compared.
        click(window, "fcBG_one1");
        click(window, "epEfTrBtn3");
        auto* first = child<ui::ShapeButton>(window, "fcBG_th1");
        // After the right answer is checked, the number button's pressed image is the picture for
        // a right answer.
        QCOMPARE(first->downFace().toImage(),
                 ui::loadPicture(TESSARO_TEST_SHARE_DIR, "pic/vreldw_r.bmp").toImage());
        click(window, "epEfTrBtn6");
        QCOMPARE(child<QPushButton>(window, "epEfTrBtn6")->text(), QString("返回"));
        QCOMPARE(child<QLabel>(window, "Lb_answtip")->text(), QString("恭喜你，做对了！"));
        // The compare panel opens as wide as the question panel and closes to width 0.
        QCOMPARE(child<QWidget>(window, "Panel2")->width(),
                 child<QWidget>(window, "Panel1")->width());
        click(window, "epEfTrBtn6");
        QCOMPARE(child<QPushButton>(window, "epEfTrBtn6")->text(), QString("答案"));
        QCOMPARE(view.answerPanelWidth(), 0);
        QVERIFY(child<QPushButton>(window, "epEfTrBtn4")->isEnabled());
        // The modal handler must be queued before the click, because the click blocks in the
        // explanation's modal loop.
        onNextModal(
            [](QWidget& explanation) { QCOMPARE(explanation.objectName(), QString("TFrmJx")); });
        click(window, "epEfTrBtn4");

        // Q002 wrong, left by "下一题".
        click(window, "epEfTrBtn2");
        // Option 2 is B, against the key A; leaving by "下一题" after a minute records it wrong, and
        // its number button turns to the wrong picture.
        click(window, "fcBG_one2");
        m_run->clock().advance(std::chrono::seconds(60));
        click(window, "epEfTrBtn2");
        QCOMPARE(child<ui::ShapeButton>(window, "fcBG_th2")->upFace().toImage(),
                 ui::loadPicture(TESSARO_TEST_SHARE_DIR, "pic/vrelno.bmp").toImage());
        QCOMPARE(child<QLabel>(window, "Label12")->text(), QString("3"));

        // "完成" without an answer.
        click(window, "epEfTrBtn3");
        // "完成" on Q003 with nothing chosen gives only the prompt, so Q003 stays unanswered.
        QCOMPARE(m_run->messages, QStringList{"请先做出答案！"});

        // Group 2, its first question answered, then the type changes.
        click(window, "FlatSpeedButton2");
        QCOMPARE(child<QLabel>(window, "Lb_zb")->text(), QString("2"));
        // Group 2 holds only 21 to 25, so its sixth number button is off.
        QVERIFY(!child<QAbstractButton>(window, "fcBG_th6")->isEnabled());
        click(window, "fcBG_one1");
        m_run->clock().advance(std::chrono::seconds(60));
        // Switching type leaves Q021, recording its A, and opens the first multiple-choice
        // question, Q023, on page 1.
        click(window, "fcBG_tx2"); // 多项选择题
        QCOMPARE(view.page(), 1);
        QCOMPARE(child<QLabel>(window, "Label8")->text(), QString("多\n项"));
        QCOMPARE(child<QLabel>(window, "Lb_ts")->text(), QString("3"));
        QVERIFY2(!child<QAbstractButton>(window, "fcBG_tx3")->isEnabled(), "no 简答题");
        click(window, "fcBG_many3");
        click(window, "fcBG_many1");

        // A note, closed with the window manager's close button.
        onNextModal([](QWidget& note) {
            // The note dialog gets its text and then closes on its own; the button text then shows
            // the question has a note.
            QCOMPARE(note.objectName(), QString("TFrmBj"));
            note.findChild<QPlainTextEdit*>("DBMemo1")->setPlainText("check the contract");
        });
        click(window, "epEfTrBtn5");
        QCOMPARE(child<QPushButton>(window, "epEfTrBtn5")->text(), QString("有内容"));

        // Closing records the answer on screen.
        m_run->clock().advance(std::chrono::seconds(60));
        // This third minute brings the day's study time to three minutes.
        window.close();
    }
};

// QTEST_MAIN supplies the QApplication the windows need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PracticeRunTest)
#include "PracticeRunTest.moc"
