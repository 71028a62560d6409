// Mock papers through their windows, offscreen, on a copy of the demo bank: sitting a paper,
// pausing, handing in, the review, the records and the settings, with the bank checked after.
#include "exam/ui/ExamWindow.h"

#include "BankChecker.h"
#include "WindowContext.h"
#include "exam/ui/ExamRun.h"
#include "exam/ui/ExamSettingsWindow.h"
#include "exam/ui/RecordsWindow.h"
#include "exam/ui/RunPanel.h"
#include "question/ui/QuestionView.h"
#include "store/DataModule.h"
#include "store/PlanSettingsStore.h"
#include "ui/AssetPictures.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowSizing.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <random>

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

// Looks up a descendant of the window by object name and type. A missing control calls qFatal,
// which stops the whole test run at once instead of handing back a null pointer that would crash
// later.
template <typename T = QWidget> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Reads a label's text through child, so a renamed label aborts the run rather than reading an
// empty string.
QString labelText(QWidget& window, const char* name) {
    return child<QLabel>(window, name)->text();
}

// QVERIFY2 inside this void helper returns only from the helper. A disabled button records a
// failure and is not clicked, but the caller goes on unless it checks QTest::currentTestFailed().
void click(QWidget& window, const QString& name) {
    auto* button = child<QAbstractButton>(window, name);
    QVERIFY2(button->isEnabled(), qPrintable(name + " is disabled"));
    button->click();
}

/// The letters of an answer pressed on the page of the question on screen.
void pressAnswer(exam::ui::ExamWindow& window, const std::string& letters) {
    // Only the single-choice page uses the "fcBG_one" buttons; every other page gets the
    // "fcBG_many" prefix. Each letter maps to its button number, so "AC" on a multiple-choice page
    // clicks fcBG_many1 and then fcBG_many3.
    const int page = window.view().page();
    const QString prefix = page == store::kSingle ? "fcBG_one" : "fcBG_many";
    for (char letter : letters)
        click(window, prefix + QString::number(letter - 'A' + 1));
}

/// A wrong answer to a choice question: the first offered letter that is not in the key.
std::string wrongAnswer(const question::QuestionRow& row) {
    // A2_1 bounds the offered letters and A2 holds the key. With A2_1 = 4 and key "A", the loop
    // skips 'A' and returns "B". If every offered letter is in the key it returns an empty string,
    // and pressAnswer then presses nothing.
    for (char letter = 'A'; letter < 'A' + row.A2_1; ++letter)
        if (row.A2.find(letter) == std::string::npos)
            return std::string(1, letter);
    return "";
}

// Compares the button face with the picture from the test share directory as whole images, pixel
// for pixel, so any change to the picture files changes what these checks accept.
bool sameFace(const QPixmap& face, const char* picture) {
    return face.toImage() == ui::loadPicture(TESSARO_TEST_SHARE_DIR, picture).toImage();
}

} // namespace

// Each test slot starts in init from a fresh copy of the demo bank, with a hand-driven clock and
// hooks that answer dialogs. Every slot's changes are discarded in cleanup, so tests never see
// each other's papers.
class ExamWindowTest : public QObject {
    Q_OBJECT

private:
    // A per-test temporary directory holding the bank copy; cleanup removes it whole.
    fs::path m_dir;
    // The clock the tests move by hand. Elapsed times, the time limit and the study-log entries
    // asserted below all follow its advances, not real time.
    std::unique_ptr<store::ManualClock> m_clock;
    std::unique_ptr<store::ScopedClock> m_clockScope;
    std::unique_ptr<store::DataModule> m_module;
    // Handed to SitPaper and the records window. Tests change paperKind and screenMode on it
    // before sitting, and init rebuilds it each time.
    ui::AppContext m_context;
    // The text of every MessageDialog shown, in order, so a test can assert the last prompt or the
    // exact list of messages.
    QStringList m_messages;
    // Each system message as "caption/text", matching strings such as "提示/很遗憾，考试时间到了！".
    QStringList m_systemMessages;
    // Returned only for dialogs whose first button reads "确定". Tests set 3 to go on answering and
    // 2 to throw the paper away; init resets it to 1.
    int m_handInReply = 1;
    // The reply given to every system message box. Setting Cancel lets a test refuse the delete
    // confirmation in the records window.
    QMessageBox::StandardButton m_systemReply = QMessageBox::Ok;

    store::Database& db() { return m_module->db(); }
    // Gives -1 when the query yields no value, so a missing row compares unequal to any real
    // count.
    qint64 number(const std::string& sql) { return db().scalarInt(sql).value_or(-1); }
    // Gives "<null>" when the query yields no value, so such a case shows up readably in a failed
    // comparison.
    QString text(const std::string& sql) {
        return QString::fromStdString(db().scalarText(sql).value_or("<null>"));
    }
    // Counts rows of type 'table' with exactly that name in sqlite_master, so it is true only for
    // a table that still exists.
    bool tableExists(const std::string& name) {
        return number("select count(*) from sqlite_master where type='table' and name='" + name +
                      "'") == 1;
    }
    // Updates every row of tab_plan. ExamTime is in seconds: the settings test shows 5400 as 90
    // minutes and stores 45 minutes as 2700.
    void setLimits(int leastMark, int examTime) {
        auto st = db().prepare("update tab_plan set LeastMark = ?, ExamTime = ?");
        st.bind(1, leastMark).bind(2, examTime).run();
    }
    // QFAIL returns at the first problem, so only the first inconsistency found in the bank is
    // reported.
    void checkBank() {
        for (const auto& problem : bank::checkBank(db()))
            QFAIL(problem.describe().c_str());
    }
    /// Sits a paper of the kind (1 unless said), running the step on the loaded window instead
    /// of its modal loop.
    void sit(std::function<void(exam::ui::ExamWindow&)> step, int kind = 1) {
        // Set by the hook. If it stays false, SitPaper stopped before building a window, and the
        // messages collected so far (such as "没有发现题目！") explain why.
        bool ran = false;
        // The step captures locals of this call by reference, so the hook must not outlive it; it
        // is cleared right after SitPaper returns.
        exam::ui::setExamWindowHook([&](exam::ui::ExamWindow& window) {
            ran = true;
            step(window);
        });
        // No parent window is given. The step runs inside this call, and everything it asserts
        // happens before SitPaper returns.
        exam::ui::SitPaper(nullptr, *m_module, m_context, kind);
        exam::ui::setExamWindowHook({});
        QVERIFY2(ran, qPrintable("no exam window: " + m_messages.join(" | ")));
    }
    /// Shows the window, answers questions 1 and 3 right and 2 wrong and the first
    /// multiple-choice question right, and hands the paper in with "确定".
    void answerAndHandIn(exam::ui::ExamWindow& window, double& expectedScore);

private slots:
    // A random suffix keeps runs that share the temporary directory from copying onto each other's
    // banks.
    void init() {
        std::random_device random;
        m_dir = fs::temp_directory_path() / ("tessaro-examui-" + std::to_string(random()));
        fs::create_directories(m_dir);
        fs::copy_file(TESSARO_DEMO_BANK, m_dir / "bank.sqlite");
        m_clock =
            std::make_unique<store::ManualClock>(store::ManualClock::atLocalDate(2026, 5, 20));
        m_clockScope = std::make_unique<store::ScopedClock>(*m_clock);
        m_module = std::make_unique<store::DataModule>(m_dir / "bank.sqlite");
        QVERIFY(m_module->Connected());
        m_context = testing::windowContext(TESSARO_TEST_SHARE_DIR);
        // A pass mark of 0 keeps any marked paper. 9000 seconds is 150 minutes, so the time limit
        // never ends an exam unless a test lowers it or moves the clock that far.
        setLimits(0, 9000);
        m_messages.clear();
        m_systemMessages.clear();
        m_handInReply = 1;
        m_systemReply = QMessageBox::Ok;
        // Hooks are installed for every test so that no dialog or message box ever waits for a
        // real click in the offscreen run.
        ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
            m_messages << dialog.findChild<QLabel*>("fcLabel1")->text();
            // Only the hand-in and close confirmations, recognised by a first button reading "确定",
            // get the test's chosen reply. Every other dialog is answered 1.
            return dialog.button(1)->text() == "确定" ? m_handInReply : 1;
        });
        ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
            m_systemMessages << call.caption + "/" + call.text;
            return m_systemReply;
        });
    }

    // The hooks are cleared first, so nothing left from this test answers dialogs in the next one.
    void cleanup() {
        exam::ui::setExamWindowHook({});
        ui::setMsgDlgHook({});
        ui::setSystemMessageHook({});
        // The module owning the database is destroyed before the directory is removed, so the bank
        // file is closed when remove_all runs.
        m_module.reset();
        m_clockScope.reset();
        fs::remove_all(m_dir);
    }

    void everyControlIsThere();
    void sitHandInReviewAndClose_data();
    void everyKindIsSatMarkedAndKept_data();
    void everyKindIsSatMarkedAndKept();
    void nothingAnsweredIsToldAndTimeCounts();
    void belowThePassMarkTheReviewSaysSo();
    void sitHandInReviewAndClose();
    void pauseStopsTheClockAndHidesTheQuestion();
    void timeLimitEndsTheExam();
    void voidingAndKeepingTheAnswerPage();
    void bookmarksWhileAnsweringAndInReview();
    void pageKeysZoomAndGrowingAsInPractice();
    void failuresReturnToTheCaller_data();
    void failuresReturnToTheCaller();
    void recordsListReopenAndDelete();
    void settingsWindow();
};

// Checks the controls by name, their accessible names, the 80-button grid and its five-column
// layout. It then closes an untouched paper to see that nothing of it is kept.
void ExamWindowTest::everyControlIsThere() {
    sit([&](exam::ui::ExamWindow& window) {
        window.show();
        // Each of the 13 toolbar buttons must carry an accessible name, since these buttons are
        // told apart by name only.
        for (int i = 1; i <= 13; ++i) {
            auto* button = child<QAbstractButton>(window, QString("epEfTrBtn%1").arg(i));
            QVERIFY(!button->accessibleName().isEmpty());
        }
        for (const char* name :
             {"fcBG_th", "Label5", "Label7", "epLabel2", "Label1", "Notebook_Time", "epLb_time1",
              "epLb_time2", "Lb_zfs", "suiPanel1", "epRunPanel1", "Notebook1", "Re1", "Re2",
              "FlatSplitter1", "Panel2", "Memo1", "Memo2", "Lb_answtip"})
            child(window, name);
        // The two pages of the time notebook, named for answering and for review, must be in that
        // order; index 1 is asserted as the review page later.
        QCOMPARE(child<QStackedWidget>(window, "Notebook_Time")->count(), 2);
        QCOMPARE(child<QStackedWidget>(window, "Notebook_Time")->widget(0)->accessibleName(),
                 QString("答卷时"));
        QCOMPARE(child<QStackedWidget>(window, "Notebook_Time")->widget(1)->accessibleName(),
                 QString("查卷时"));
        const auto buttons = child(window, "fcBG_th")->findChildren<ui::ShapeButton*>();
        // The grid holds exactly 80 buttons for a kind-1 paper, each 40 by 22.
        QCOMPARE(buttons.size(), 80);
        QCOMPARE(buttons.first()->size(), QSize(40, 22));
        // Five columns: buttons 1 and 6 share a column, 1 to 5 a row.
        auto* b1 = child<ui::ShapeButton>(window, "fcBG_th1");
        QCOMPARE(child(window, "fcBG_th6")->x(), b1->x());
        QCOMPARE(child(window, "fcBG_th5")->y(), b1->y());
        QVERIFY(child(window, "fcBG_th5")->x() > b1->x());
        QCOMPARE(child(window, "epEfTrBtn13")->accessibleName(), QString("暂停考试"));
        QCOMPARE(child<exam::ui::RunPanel>(window, "epRunPanel1")->lines().size() > 3, true);
        // Nothing answered: "关闭" throws the paper away, and the learner is told.
        click(window, "epEfTrBtn7");
        QVERIFY(!window.isVisible());
    });
    QCOMPARE(m_messages, QStringList{exam::ExamSession::kNothingAnsweredText});
    QCOMPARE(number("select count(*) from tab_cj"), 0);
    QCOMPARE(number("select count(*) from sqlite_master where name like 'tab_exam%'"), 0);
}

// Leaves the window on the hand-in confirmation with 76 questions unanswered. Callers check
// QTest::currentTestFailed() on return, because a failed check here returns only from this
// function.
void ExamWindowTest::answerAndHandIn(exam::ui::ExamWindow& window, double& expectedScore) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    exam::ExamSession& session = window.session();
    QCOMPARE(window.windowTitle(), QString("正在答卷"));
    QVERIFY(labelText(window, "epLabel2").startsWith("2026年05月20日"));
    // The title carries a running number; in the records test the second paper's title ends in
    // "[2]".
    QVERIFY(labelText(window, "epLabel2").endsWith("[1]"));
    QCOMPARE(session.questionCount(), 80);
    QCOMPARE(labelText(window, "Label5"), QString("1"));
    QVERIFY(labelText(window, "Label7").contains("每题"));
    // On question 1, "上一题" (button 1) is off and "下一题" (button 2) is on. Buttons that only make
    // sense in review or later, such as 4, 6, 9 and 10, start disabled.
    QVERIFY(!child(window, "epEfTrBtn1")->isEnabled());
    QVERIFY(child(window, "epEfTrBtn2")->isEnabled());
    for (const char* name : {"epEfTrBtn4", "epEfTrBtn6", "epEfTrBtn9", "epEfTrBtn10"})
        QVERIFY2(!child(window, name)->isEnabled(), name);

    // Question 1 right, 2 wrong, by the mouse.
    const auto markOf = [&](int question) {
        // On kind-1 papers a question with A13 66, the kind the test treats as multiple-choice,
        // counts 2 marks; every other question counts 1.
        return m_context.paperKind == 1 && session.row(question).A13 == 66 ? 2.0 : 1.0;
    };
    pressAnswer(window, session.row(1).A2);
    click(window, "epEfTrBtn2");
    QCOMPARE(labelText(window, "Label5"), QString("2"));
    QCOMPARE(labelText(window, "DBText1"), QString::fromStdString(session.row(2).A1));
    auto* first = child<ui::ShapeButton>(window, "fcBG_th1");
    // Leaving an answered question turns its grid button to the "vrelover" face. Later checks
    // contrast this with "vrelup" for a question whose answer was emptied.
    QVERIFY(sameFace(first->upFace(), "pic/vrelover.bmp"));
    // Question 2 gets a letter outside its key. It is still answered, so it counts toward the 76
    // unanswered but earns no marks.
    pressAnswer(window, wrongAnswer(session.row(2)));
    // Question 3 right by the keys: its letter, then Enter for "下一题".
    click(window, "epEfTrBtn2");
    QCOMPARE(session.current(), 3);
    // Question 3 must be of kind 61, answered by its first key letter alone, for the keyboard step
    // below to be a full right answer.
    QCOMPARE(session.row(3).A13, 61);
    // Qt's letter key codes run consecutively from Key_A, so key letter 'C' becomes Key_C.
    QTest::keyClick(&window, Qt::Key(Qt::Key_A + (session.row(3).A2[0] - 'A')));
    QTest::keyClick(&window, Qt::Key_Return);
    QCOMPARE(session.current(), 4);
    // Backspace steps back one question, as Return steps forward, both without the mouse.
    QTest::keyClick(&window, Qt::Key_Backspace);
    QCOMPARE(session.current(), 3);
    QVERIFY(sameFace(child<ui::ShapeButton>(window, "fcBG_th3")->upFace(), "pic/vrelover.bmp"));
    // The first multiple-choice question right.
    int multiple = 0;
    for (int q = 1; q <= session.questionCount() && !multiple; ++q)
        if (session.row(q).A13 == 66)
            multiple = q;
    // The multiple-choice question must lie beyond 3, or answering it would overwrite one of the
    // answers already given.
    QVERIFY(multiple > 3);
    click(window, QString("fcBG_th%1").arg(multiple));
    QCOMPARE(window.view().page(), int(store::kMultiple));
    pressAnswer(window, session.row(multiple).A2);
    // Example on kind 1: questions 1 and 3 are not multiple-choice and count 1 each, and the
    // multiple-choice one counts 2, giving 4. That is why the data row with pass mark 4 is kept
    // and the one with 5 is not.
    expectedScore = markOf(1) + markOf(3) + markOf(multiple);

    // 754 seconds is 12 minutes 34 seconds, which the review shows as "0:12:34" and tab_cj stores
    // in D2.
    m_clock->advance(std::chrono::seconds(754));
    click(window, "epEfTrBtn3");
    // 80 questions minus the 4 answered leaves the 76 in the prompt. The reply of 1 for this "确定"
    // dialog hands the paper in.
    QCOMPARE(m_messages.last(), QString("你还有76道题未做，确定要交卷吗？"));
}

// Each row pairs a screen mode with a pass mark. A score of exactly the pass mark keeps the paper;
// one mark below it discards the paper on close.
void ExamWindowTest::sitHandInReviewAndClose_data() {
    QTest::addColumn<QString>("screenMode");
    QTest::addColumn<int>("leastMark");
    QTest::addColumn<bool>("kept");
    QTest::newRow("score at the pass mark, 1024") << "1024" << 4 << true;
    QTest::newRow("one mark below, 800") << "800" << 5 << false;
}

void ExamWindowTest::sitHandInReviewAndClose() {
    QFETCH(QString, screenMode);
    QFETCH(int, leastMark);
    QFETCH(bool, kept);
    m_context.screenMode = testing::screenModeNamed(screenMode);
    setLimits(leastMark, 9000);
    // tab_rz sums how many questions were answered; the four answers given here must add exactly 4
    // whether or not the paper is kept.
    const qint64 answersBefore = number("select coalesce(sum(A2), 0) from tab_rz");
    std::string table, q1;
    qint64 q1TimesBefore = 0;
    sit([&](exam::ui::ExamWindow& window) {
        table = window.session().table();
        q1 = window.session().row(1).A1;
        // E3 of tab_answ counts how often question 1 was answered, read before answering it so the
        // +1 can be checked.
        q1TimesBefore = number("select E3 from tab_answ where A1='" + q1 + "'");
        window.show();
        // At least the design size, kept within the screen's free area, and grown where the
        // layout needs more.
        const QSize room = ui::screenRoom(window);
        // The design size is cut to the screen's free area first, so a small screen does not
        // demand a window larger than it can show.
        const QSize design =
            (screenMode == "800" ? QSize(773, 478) : QSize(917, 585)).boundedTo(room);
        QVERIFY(window.width() >= design.width() && window.height() >= design.height());
        QVERIFY(window.width() >= window.minimumSizeHint().width());
        if (screenMode == "800") {
            QVERIFY(window.height() >= window.minimumSizeHint().height());
            QVERIFY(window.height() <= room.height());
            QCOMPARE(window.pos(), QPoint(24, 76));
        }
        double expected = 0;
        answerAndHandIn(window, expected);
        // answerAndHandIn returns on failure only from itself; this stops the step before it
        // checks a review that never appeared.
        if (QTest::currentTestFailed())
            return;
        // The review of the marked paper in the same window.
        QCOMPARE(window.windowTitle(), QString("查阅试卷"));
        QCOMPARE(window.session().score().value_or(-1), expected);
        QCOMPARE(labelText(window, "Lb_zfs"), QString("得分：%1 分").arg(expected));
        QCOMPARE(labelText(window, "epLb_time2"), QString("0:12:34"));
        // Index 1 of the time notebook is the review page, showing the total time instead of the
        // running clock.
        QCOMPARE(child<QStackedWidget>(window, "Notebook_Time")->currentIndex(), 1);
        QVERIFY(!child(window, "epEfTrBtn3")->isEnabled());
        QVERIFY(!child(window, "epEfTrBtn13")->isVisible());
        QVERIFY(!child(window, "Notebook1")->isEnabled());
        QCOMPARE(text("select A6 from tab_cj where A1='" + table + "'").toDouble(), expected);
        QCOMPARE(text("select D2 from tab_cj where A1='" + table + "'"), QString("0:12:34"));
        // Question 1 is the one on screen, so its pressed face carries the right-answer picture.
        // Question 2 (wrong) and question 4 (never answered) both show "vrelno", and question 3
        // shows "vrelyes".
        QVERIFY(
            sameFace(child<ui::ShapeButton>(window, "fcBG_th1")->downFace(), "pic/vreldw_r.bmp"));
        QVERIFY(sameFace(child<ui::ShapeButton>(window, "fcBG_th2")->upFace(), "pic/vrelno.bmp"));
        QVERIFY(sameFace(child<ui::ShapeButton>(window, "fcBG_th3")->upFace(), "pic/vrelyes.bmp"));
        QVERIFY(sameFace(child<ui::ShapeButton>(window, "fcBG_th4")->upFace(), "pic/vrelno.bmp"));
        // The answer panel of question 1 says it was right.
        click(window, "epEfTrBtn6");
        QVERIFY(window.view().answerPanelOpen());
        QCOMPARE(labelText(window, "Lb_answtip"), QString("恭喜你，做对了！"));
        click(window, "epEfTrBtn2");
        QVERIFY(!window.view().answerPanelOpen());
        click(window, "epEfTrBtn7");
        QVERIFY(!window.isVisible());
    });
    // Whether the paper's table and its tab_cj row survive closing depends only on the score
    // against the pass mark from the data row.
    QCOMPARE(tableExists(table), kept);
    QCOMPARE(number("select count(*) from tab_cj where A1='" + table + "'"), kept ? 1 : 0);
    // What was answered stays counted against the bank either way.
    QCOMPARE(number("select E3 from tab_answ where A1='" + q1 + "'"), q1TimesBefore + 1);
    QCOMPARE(number("select coalesce(sum(A2), 0) from tab_rz"), answersBefore + 4);
    checkBank();
}

/// Answers the question on screen right, as a learner would: the option buttons of the choice
/// pages, 对/错, or "会" on the self-graded list by the keyboard.
void answerRight(exam::ui::ExamWindow& window) {
    // Takes the key of the question on screen and answers by the control its page offers; on a
    // failure it returns only from itself.
    const question::QuestionRow& row = *window.session().currentRow();
    switch (window.view().page()) {
    case store::kSingle:
    case store::kMultiple:
        pressAnswer(window, row.A2);
        break;
    case store::kTrueFalse:
        // A true/false key of "A" means the first of the two buttons; any other key presses the
        // second.
        click(window, row.A2 == "A" ? "fcBG_yn1" : "fcBG_yn2");
        break;
    case store::kSelfAssessed: {
        auto* list = child<QComboBox>(window, "FlatComboBox1");
        QVERIFY2(list->isVisible(), "the 会/不会 list is on screen");
        list->setFocus();
        // Two Down presses move the self-graded list to "会"; the next line checks that it got
        // there rather than trusting the count of presses.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QString("会"));
        break;
    }
    default:
        // Any other page has no answer controls, so the test fails and names the question and
        // page.
        QFAIL(qPrintable(QString("question %1 shows page %2, where it cannot be answered")
                             .arg(window.session().current())
                             .arg(window.view().page())));
    }
}

void ExamWindowTest::everyKindIsSatMarkedAndKept_data() {
    QTest::addColumn<int>("kind");
    // One data row for each paper kind from 1 to 5.
    for (int kind = 1; kind <= 5; ++kind)
        QTest::addRow("kind %d", kind) << kind;
}

void ExamWindowTest::everyKindIsSatMarkedAndKept() {
    // Every question of every kind answered right through the window, half by the grid and
    // half by "下一题"; handed in, the review shows full marks, and the paper is kept.
    QFETCH(int, kind);
    m_context.paperKind = kind;
    // A pass mark of 1 keeps any paper with at least one mark, so a full-mark paper must survive.
    setLimits(1, 9000);
    const qint64 answersBefore = number("select coalesce(sum(A2), 0) from tab_rz");
    std::string table;
    int questions = 0;
    sit(
        [&](exam::ui::ExamWindow& window) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            exam::ExamSession& session = window.session();
            table = session.table();
            questions = session.questionCount();
            QVERIFY(questions > 0);
            for (int q = 1; q <= questions; ++q) {
                if (q > 1) {
                    // Odd questions are reached through the grid and even ones through "下一题";
                    // question 1 is already on screen, so it needs neither.
                    if (q % 2)
                        click(window, QString("fcBG_th%1").arg(q));
                    else
                        click(window, "epEfTrBtn2");
                }
                QCOMPARE(session.current(), q);
                answerRight(window);
                if (QTest::currentTestFailed())
                    return;
            }
            // On the last question "下一题" is disabled, so the loop ends on the final question.
            QVERIFY(!child(window, "epEfTrBtn2")->isEnabled());
            click(window, "epEfTrBtn3");
            // With nothing left unanswered, the confirmation changes to the "做完试卷" wording.
            QCOMPARE(m_messages.last(), QString("恭喜你已经做完试卷，确定要交卷吗？"));
            QCOMPARE(window.windowTitle(), QString("查阅试卷"));
            // The score must equal the kind's total marks from the module, so every question's
            // mark is checked at once.
            const double full = m_module->TotalMarks(kind);
            QCOMPARE(session.score().value_or(-1), full);
            QVERIFY(!session.belowPass());
            QVERIFY(!child(window, "Lb_pass")->isVisible());
            for (int q = 1; q <= questions; ++q)
                QVERIFY2(
                    sameFace(child<ui::ShapeButton>(window, QString("fcBG_th%1").arg(q))->upFace(),
                             "pic/vrelyes.bmp"),
                    qPrintable(QString("question %1 is marked right").arg(q)));
            click(window, "epEfTrBtn7");
        },
        kind);
    QVERIFY(tableExists(table));
    QCOMPARE(number("select PaperKind from tab_cj where A1='" + table + "'"), qint64(kind));
    // Every question answered adds one to the tab_rz sum, so the rise equals the question count.
    QCOMPARE(number("select coalesce(sum(A2), 0) from tab_rz"), answersBefore + questions);
    checkBank();
}

void ExamWindowTest::nothingAnsweredIsToldAndTimeCounts() {
    // A kind-3 paper (95 questions, more than the grid's 80) handed in without an answer: the
    // learner is told it is not kept, and the minutes spent reading count in the study log.
    m_context.paperKind = 3;
    std::string table;
    sit(
        [&](exam::ui::ExamWindow& window) {
            window.show();
            table = window.session().table();
            const int last = window.session().questionCount();
            QVERIFY(last > exam::ExamSession::kGridSize);
            // The button for the last question must exist beyond kGridSize, since child aborts the
            // run on a missing name.
            click(window, QString("fcBG_th%1").arg(last));
            QCOMPARE(window.session().current(), last);
            QCOMPARE(labelText(window, "Label5"), QString::number(last));
            // Seven minutes on the clock are logged as "00:07:00" in D1 of that day's tab_rz row,
            // even though the paper is discarded.
            m_clock->advance(std::chrono::minutes(7));
            click(window, "epEfTrBtn3");
            QCOMPARE(m_messages.last(), QString(exam::ExamSession::kNothingAnsweredText));
        },
        3);
    QVERIFY(!tableExists(table));
    QCOMPARE(text("select D1 from tab_rz where A1 = '2026-05-20'"), QString("00:07:00"));
    checkBank();
}

void ExamWindowTest::belowThePassMarkTheReviewSaysSo() {
    // Kind 1's full marks are 110, and one right answer cannot reach that pass mark. The review
    // therefore shows the Lb_pass notice, and the paper is dropped on close.
    setLimits(110, 9000);
    std::string table;
    sit([&](exam::ui::ExamWindow& window) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pressAnswer(window, window.session().row(1).A2);
        click(window, "epEfTrBtn3");
        QCOMPARE(window.windowTitle(), QString("查阅试卷"));
        table = window.session().table();
        auto* notice = child<QLabel>(window, "Lb_pass");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QString("本卷未达到及格分，关闭后将不保留"));
        click(window, "epEfTrBtn7");
    });
    QVERIFY(!tableExists(table));
    checkBank();
}

void ExamWindowTest::pauseStopsTheClockAndHidesTheQuestion() {
    sit([&](exam::ui::ExamWindow& window) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pressAnswer(window, window.session().row(1).A2);
        click(window, "epEfTrBtn2");
        // 30 seconds pass before the pause, and those are all the exam time counts through the 600
        // paused seconds below.
        m_clock->advance(std::chrono::seconds(30));
        click(window, "epEfTrBtn13");
        auto* overlay = child(window, "suiPanel1");
        QVERIFY(overlay->isVisible());
        // The cover takes Panel1's geometry mapped into window coordinates, hiding exactly the
        // question area.
        QCOMPARE(overlay->geometry(), QRect(child(window, "Panel1")->mapTo(&window, QPoint(0, 0)),
                                            child(window, "Panel1")->size()));
        auto* tips = child<exam::ui::RunPanel>(window, "epRunPanel1");
        QVERIFY(tips->running());
        // The tips panel scrolls on a timer, so QTRY waits until its offset has moved.
        QTRY_VERIFY(tips->offset() > 0);
        QCOMPARE(child(window, "epEfTrBtn13")->accessibleName(), QString("继续考试"));
        for (const char* name : {"epEfTrBtn1", "epEfTrBtn2", "epEfTrBtn3", "epEfTrBtn5",
                                 "epEfTrBtn7", "fcBG_th3", "Notebook1"})
            QVERIFY2(!child(window, name)->isEnabled(), name);
        // Paused time is not counted, and keys do nothing.
        m_clock->advance(std::chrono::seconds(600));
        // Return would normally go to the next question; while paused the current question stays
        // 2.
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.session().current(), 2);
        QCOMPARE(window.session().elapsedText(), std::string("0:00:30"));
        click(window, "epEfTrBtn13");
        QVERIFY(!overlay->isVisible());
        QVERIFY(!tips->running());
        QVERIFY(child(window, "epEfTrBtn1")->isEnabled());
        QVERIFY(child(window, "fcBG_th3")->isEnabled());
        m_clock->advance(std::chrono::seconds(5));
        QCOMPARE(window.session().elapsedText(), std::string("0:00:35"));
        // The label refreshes on a timer tick, so the test waits for it instead of reading it at
        // once.
        QTRY_COMPARE(labelText(window, "epLb_time1"), QString("0:00:35"));
        // "取消" goes on answering from where the clock stood.
        m_handInReply = 3;
        click(window, "epEfTrBtn3");
        // Only question 1 was answered, so 79 of 80 remain. Reply 3 leaves the window in answering
        // mode, with the clock running from where it stood.
        QCOMPARE(m_messages.last(), QString("你还有79道题未做，确定要交卷吗？"));
        QCOMPARE(window.windowTitle(), QString("正在答卷"));
        m_clock->advance(std::chrono::seconds(1));
        QCOMPARE(window.session().elapsedText(), std::string("0:00:36"));
        // "作废": thrown away, and with fewer than 50 unanswered the time is not logged... here
        // 79 are unanswered, so no time goes to the log.
        m_handInReply = 2;
        click(window, "epEfTrBtn7");
        QVERIFY(!window.isVisible());
    });
    QCOMPARE(number("select count(*) from tab_cj"), 0);
    checkBank();
}

void ExamWindowTest::timeLimitEndsTheExam() {
    // The limit is 60 seconds; advancing 75 makes the next tick land past it, not on it.
    setLimits(0, 60);
    sit([&](exam::ui::ExamWindow& window) {
        window.show();
        pressAnswer(window, window.session().row(1).A2);
        // A late tick passes the limit without meeting it exactly.
        m_clock->advance(std::chrono::seconds(75));
        // The timer drives the end of the exam, so both the system message and the switch to
        // review are awaited.
        QTRY_VERIFY(m_systemMessages.contains("提示/很遗憾，考试时间到了！"));
        QTRY_COMPARE(window.windowTitle(), QString("查阅试卷"));
        QCOMPARE(labelText(window, "Lb_zfs"), QString("得分：1 分"));
        QVERIFY(
            sameFace(child<ui::ShapeButton>(window, "fcBG_th1")->downFace(), "pic/vreldw_r.bmp"));
        click(window, "epEfTrBtn7");
    });
    // The one right answer scores 1, and with pass mark 0 the paper is kept with that score.
    QCOMPARE(number("select count(*) from tab_cj where A6 = 1"), 1);
    checkBank();
}

void ExamWindowTest::voidingAndKeepingTheAnswerPage() {
    std::string id;
    sit([&](exam::ui::ExamWindow& window) {
        window.show();
        // Releasing the pressed options of a multiple-choice question empties its answer.
        exam::ExamSession& session = window.session();
        // Finds the first question with A13 66, the kind answered on the multiple-choice page; the
        // loop assumes the paper holds one.
        int multiple = 1;
        while (session.row(multiple).A13 != 66)
            ++multiple;
        const QString button = QString("fcBG_th%1").arg(multiple);
        click(window, button);
        const std::string key = session.row(multiple).A2;
        pressAnswer(window, key);
        click(window, "fcBG_th1");
        QVERIFY(sameFace(child<ui::ShapeButton>(window, button)->upFace(), "pic/vrelover.bmp"));
        click(window, button);
        // Pressing the same letters again releases them. The answer becomes empty, the face
        // returns to "vrelup" and all 80 questions count as unanswered.
        pressAnswer(window, key);
        click(window, "fcBG_th1");
        QVERIFY(sameFace(child<ui::ShapeButton>(window, button)->upFace(), "pic/vrelup.bmp"));
        QCOMPARE(session.UnansweredCount(), 80);
        pressAnswer(window, session.row(1).A2);
        click(window, "epEfTrBtn3");
        // Review: void question 1, then take it back.
        id = window.session().row(1).A1;
        QVERIFY(!child(window, "Notebook1")->isEnabled());
        // Button 12 toggles voiding of the current question in review, writing 1 or 0 to F1 of its
        // tab_answ row and changing the notice and button text.
        click(window, "epEfTrBtn12");
        QCOMPARE(labelText(window, "Label1"), QString("本题已被您作废！"));
        QCOMPARE(child<QAbstractButton>(window, "epEfTrBtn12")->text(), QString("取消作废"));
        QCOMPARE(number("select F1 from tab_answ where A1='" + id + "'"), 1);
        click(window, "epEfTrBtn12");
        QCOMPARE(labelText(window, "Label1"), QString("本题曾被作废，现已被您取消！"));
        QCOMPARE(number("select F1 from tab_answ where A1='" + id + "'"), 0);
        click(window, "epEfTrBtn7");
    });
    checkBank();
}

void ExamWindowTest::bookmarksWhileAnsweringAndInReview() {
    std::string first, second;
    sit([&](exam::ui::ExamWindow& window) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Ctrl+D goes through the window's shortcut, which needs the window active in the
        // offscreen run.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        exam::ExamSession& session = window.session();
        first = session.row(1).A1;
        second = session.row(2).A1;
        auto* mark = child<QAbstractButton>(window, "epEfTrBtnMark");
        QCOMPARE(mark->accessibleName(), QString("收藏"));
        // Question 1 by the key while answering, question 2 by the button.
        QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
        // Lb_mark shows only while the current question is bookmarked; moving to question 2 hides
        // it until that one is marked too.
        QVERIFY(child<QLabel>(window, "Lb_mark")->isVisible());
        QCOMPARE(mark->text(), QString("取消收藏"));
        QCOMPARE(child<QAbstractButton>(window, "fcBG_th1")->text(), QString("1★"));
        QVERIFY(
            child<QAbstractButton>(window, "fcBG_th1")->accessibleDescription().endsWith("已收藏"));
        click(window, "fcBG_th2");
        QVERIFY(!child<QLabel>(window, "Lb_mark")->isVisible());
        click(window, "epEfTrBtnMark");
        QCOMPARE(child<QAbstractButton>(window, "fcBG_th2")->text(), QString("2★"));
        // Paused, the question is hidden and cannot be marked.
        click(window, "epEfTrBtn13");
        QVERIFY(!mark->isEnabled());
        click(window, "epEfTrBtn13");
        click(window, "fcBG_th1");
        pressAnswer(window, session.row(1).A2);
        click(window, "epEfTrBtn3");
        // After hand-in the session is in Old mode, and bookmarks can still be added or removed
        // there.
        QCOMPARE(session.mode(), exam::PaperMode::Old);
        // In review the marks still show; question 1's is taken away.
        QCOMPARE(child<QAbstractButton>(window, "fcBG_th2")->text(), QString("2★"));
        click(window, "fcBG_th1");
        QCOMPARE(child<QAbstractButton>(window, "fcBG_th1")->text(), QString("1★"));
        click(window, "epEfTrBtnMark");
        QCOMPARE(child<QAbstractButton>(window, "fcBG_th1")->text(), QString("1"));
        click(window, "epEfTrBtn7");
    });
    // Only question 2's mark remains, since question 1's was taken away in review.
    QCOMPARE(text("select group_concat(qid) from tab_mark"), QString::fromStdString(second));
    QVERIFY(first != second);
    checkBank();
}

void ExamWindowTest::pageKeysZoomAndGrowingAsInPractice() {
    // The zoom is stored in tab_setting under QuestionZoom; the exam window reads it on opening.
    db().exec("insert or replace into tab_setting (Name, Value) values ('QuestionZoom', '120')");
    sit([&](exam::ui::ExamWindow& window) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The zoom the practice window keeps applies here too, and a change is kept.
        QCOMPARE(window.view().textZoom(), 120);
        // Ctrl+= adds 10 to the zoom, 120 to 130, and writes the new value back at once.
        QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(window.view().textZoom(), 130);
        QCOMPARE(text("select Value from tab_setting where Name='QuestionZoom'"), QString("130"));
        // PageDown and Ctrl+Right each move forward one question, 1 to 2 to 3, and PageUp moves
        // back to 2.
        QTest::keyClick(&window, Qt::Key_PageDown);
        QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(window.session().current(), 3);
        QTest::keyClick(&window, Qt::Key_PageUp);
        QCOMPARE(window.session().current(), 2);
        // The question area grows with the window; the pause cover follows it.
        auto* text = child(window, "Re1");
        const int before = text->width();
        click(window, "epEfTrBtn13");
        window.resize(window.width() + 200, window.height() + 100);
        // A short wait lets the resize and layout events run before the widths are compared.
        QTest::qWait(20);
        QVERIFY2(text->width() > before, "the question area grows with the window");
        QCOMPARE(child(window, "suiPanel1")->size(), child(window, "Panel1")->size());
        click(window, "epEfTrBtn13");
        click(window, "epEfTrBtn7");
    });
    checkBank();
}

void ExamWindowTest::failuresReturnToTheCaller_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    // Setting F1 to 1 on every tab_answ row leaves no question to draw, and SitPaper reports
    // "没有发现题目！".
    QTest::newRow("empty pool") << "update tab_answ set F1 = 1"
                                << "没有发现题目！";
    // Setting B2 of every tab_tx1 row to 0 makes SitPaper report "无法打开试卷！" instead.
    QTest::newRow("nothing drawn") << "update tab_tx1 set B2 = 0"
                                   << "无法打开试卷！";
}

void ExamWindowTest::failuresReturnToTheCaller() {
    QFETCH(QString, sql);
    QFETCH(QString, message);
    db().exec(sql.toStdString());
    bool opened = false;
    exam::ui::setExamWindowHook([&](exam::ui::ExamWindow&) { opened = true; });
    exam::ui::SitPaper(nullptr, *m_module, m_context, 1);
    // On either failure the window hook never runs, exactly one message is shown, and no record or
    // exam table is left behind.
    QVERIFY(!opened);
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(number("select count(*) from tab_cj"), 0);
    QCOMPARE(number("select count(*) from sqlite_master where name like 'tab_exam%'"), 0);
}

void ExamWindowTest::recordsListReopenAndDelete() {
    // A marked paper, and one left unmarked as if the program had ended during its exam.
    std::string marked, unmarked;
    sit([&](exam::ui::ExamWindow& window) {
        marked = window.session().table();
        window.show();
        pressAnswer(window, window.session().row(1).A2);
        click(window, "epEfTrBtn3");
        click(window, "epEfTrBtn7");
    });
    // The step neither answers nor hands in, so this second paper keeps its tab_cj row without a
    // score.
    sit([&](exam::ui::ExamWindow& window) { unmarked = window.session().table(); });
    QCOMPARE(number("select count(*) from tab_cj"), 2);

    exam::ui::RecordsWindow records(*m_module, m_context);
    records.show();
    QVERIFY(QTest::qWaitForWindowExposed(&records));
    QCOMPARE(records.windowTitle(), QString("查阅试卷"));
    auto* grid = child<QTableWidget>(records, "DBGrid1");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("试卷名称"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("类别"));
    // The list runs newest first, so row 0 is the unmarked paper and row 1 the marked one.
    QVERIFY(grid->item(0, 0)->text().endsWith("[2]"));            // newest first
    QCOMPARE(grid->item(0, 1)->text(), grid->item(1, 1)->text()); // both of kind 1
    QVERIFY(!grid->item(0, 1)->text().isEmpty());
    // Column 2 is empty for the unmarked paper and "1" for the paper that scored 1.
    QCOMPARE(grid->item(0, 2)->text(), QString(""));
    QCOMPARE(grid->item(1, 2)->text(), QString("1"));
    QCOMPARE(child<QLCDNumber>(records, "epNumPanel1")->intValue(), 2);
    QCOMPARE(child<QLCDNumber>(records, "epNumPanel2")->intValue(), 0);
    QCOMPARE(child<QLCDNumber>(records, "epNumPanel3")->intValue(), 1);
    // The tip quotes the pass mark from tab_plan, 0 here after init.
    QCOMPARE(labelText(records, "Lbtip"), QString("[提示]：成绩少于 0 分的试卷，不被保留。"));
    QCOMPARE(grid->columnWidth(0), 290); // the title beside the kind column
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"})
        QVERIFY(!child(records, name)->accessibleName().isEmpty());
    for (const char* name : {"epEfButton3", "epEfTrBtn1", "epEfTrBtn2"})
        QVERIFY(!child(records, name)->isVisible());

    // Reopening the unmarked paper: a review that never deletes it.
    grid->setCurrentCell(0, 0);
    bool reviewed = false;
    exam::ui::setExamWindowHook([&](exam::ui::ExamWindow& window) {
        reviewed = true;
        window.show();
        QCOMPARE(window.windowTitle(), QString("查阅试卷"));
        QCOMPARE(labelText(window, "Lb_zfs"), QString("得分：未评分"));
        click(window, "epEfTrBtn7");
    });
    // SpeedButton2 reopens the selected paper in a review window. The hook closes it at once, and
    // an unmarked paper survives closing.
    click(records, "SpeedButton2");
    exam::ui::setExamWindowHook({});
    QVERIFY(reviewed);
    QVERIFY(tableExists(unmarked));

    // Deleting asks first; "Cancel" keeps the paper, OK removes it.
    m_systemReply = QMessageBox::Cancel;
    // Delete asks through a system message; Cancel leaves both rows in place.
    click(records, "SpeedButton4");
    QCOMPARE(m_systemMessages.last(), QString("提示/即将删除试卷，要继续么？"));
    QCOMPARE(grid->rowCount(), 2);
    m_systemReply = QMessageBox::Ok;
    // With OK, the selected unmarked paper loses its row, its table and its tab_cj row, while the
    // marked paper's table stays.
    click(records, "SpeedButton4");
    QCOMPARE(grid->rowCount(), 1);
    QVERIFY(!tableExists(unmarked));
    QCOMPARE(number("select count(*) from tab_cj where A1='" + unmarked + "'"), 0);
    QVERIFY(tableExists(marked));
    // The paper whose table has gone still leaves the list.
    db().exec("drop table " + marked);
    // Deleting still removes the list entry and its tab_cj row when the paper's table was dropped
    // by hand.
    click(records, "SpeedButton4");
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(number("select count(*) from tab_cj"), 0);
    // The button stays enabled on an empty list; click would fail otherwise, and pressing it opens
    // nothing.
    click(records, "SpeedButton2"); // nothing left to open: nothing happens
    click(records, "SpeedButton3");
    QVERIFY(!records.isVisible());
    checkBank();
}

void ExamWindowTest::settingsWindow() {
    // Kind 1 of the demo bank has full marks 110; a shared pass mark above them starts the
    // kind's own at its full marks, and typing more is cut back.
    setLimits(200, 5400);
    {
        exam::ui::ExamSettingsWindow window(*m_module, m_context.paperKind);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_systemMessages, QStringList{});
        auto* mark = child<QLineEdit>(window, "suiNumberEdit1");
        auto* minutes = child<QLineEdit>(window, "suiNumberEdit2");
        QCOMPARE(mark->text(), QString("110"));
        QCOMPARE(minutes->text(), QString("90"));
        QCOMPARE(mark->toolTip(), QString("与试卷总分数相关"));
        QCOMPARE(minutes->toolTip(), QString("（单位：分钟）"));
        QCOMPARE(child(window, "suiButton1")->toolTip(), QString("先选择要恢复默认值的项"));
        QCOMPARE(child(window, "suiButton2")->toolTip(), QString("保存后退出本界面"));
        mark->clear();
        // Typing "120" over the 110 maximum raises one system message and puts the field back to
        // 110.
        QTest::keyClicks(mark, "120");
        QCOMPARE(m_systemMessages, QStringList{"提示/最低分数不能超过总分数！"});
        QCOMPARE(mark->text(), QString("110"));
        // The restore button stays off until a checkbox chooses which value to restore: box 1 for
        // the mark, box 2 for the minutes.
        QVERIFY(!child(window, "suiButton1")->isEnabled());
        child<QCheckBox>(window, "suiCheckBox1")->click();
        QVERIFY(child(window, "suiButton1")->isEnabled());
        click(window, "suiButton1");
        QCOMPARE(mark->text(), QString("55"));
        QCOMPARE(minutes->text(), QString("90"));
        child<QCheckBox>(window, "suiCheckBox2")->click();
        click(window, "suiButton1");
        QCOMPARE(minutes->text(), QString("120"));
        // Escape closes without saving.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(number("select LeastMark from tab_plan"), 200);
    }
    exam::ui::ExamSettingsWindow window(*m_module, m_context.paperKind);
    window.show();
    auto* minutes = child<QLineEdit>(window, "suiNumberEdit2");
    minutes->clear();
    QTest::keyClicks(minutes, "45");
    child<QCheckBox>(window, "suiCheckBox1")->click();
    click(window, "suiButton1");
    // Saving writes the restored mark as kind 1's own pass mark, leaves the shared LeastMark at
    // 200, and stores the 45 minutes as 2700 seconds.
    click(window, "suiButton2");
    QVERIFY(!window.isVisible());
    // The mark is kind 1's own; the shared one stays.
    QCOMPARE(store::PlanSettingsStore(*m_module).passMark(1), 55);
    QCOMPARE(number("select LeastMark from tab_plan"), 200);
    QCOMPARE(number("select ExamTime from tab_plan"), 2700);
}

// The class is declared in this .cpp with Q_OBJECT, so its moc output must be included here for
// the slots to run.
QTEST_MAIN(ExamWindowTest)
#include "ExamWindowTest.moc"
