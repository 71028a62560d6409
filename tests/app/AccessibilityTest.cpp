// What a screen reader gets, offscreen on a copy of the demo bank: every window the home menu
// opens (taken from the command table, so that a new window cannot escape the walk) and the
// windows those open in turn, walked through Qt's accessibility interfaces; the accessible
// actions of buttons; and a learner without a mouse sitting a paper and reading the log.
#include "ui/Accessibility.h"

#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/MenuSurface.h"
#include "app/MenuTile.h"
#include "question/AnswerRecorder.h"
#include "question/QuestionRow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/QuestionStore.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/SystemMessage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

using namespace tessaro;

namespace {

template <typename T = QWidget> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s in %s", name, qPrintable(window.objectName()));
    return found;
}

/// The first row of a tree without rows beneath it, following each first row down.
QModelIndex firstLeaf(const QAbstractItemModel& model) {
    QModelIndex row = model.index(0, 0);
    while (model.hasChildren(row))
        row = model.index(0, 0, row);
    return row;
}

/// What a display shows, as a screen reader would have to pass it on.
QString shownText(QObject* object) {
    if (auto* label = qobject_cast<QLabel*>(object)) {
        QString text = label->text();
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
        if (label->buddy())
            text.remove(QRegularExpression("&(?!&)"));
        return text.simplified();
    }
    if (auto* panel = qobject_cast<QLCDNumber*>(object))
        return QString::number(panel->intValue());
    return {};
}

/// Whether the interface passes the text on: in its name, its value or its text. Spaces that
/// only spread a heading ("考 试 预 测") need not be read.
bool passesOn(QAccessibleInterface* face, QString shown) {
    const auto bare = [](const QString& text) {
        QString kept;
        for (const QChar c : text)
            if (!c.isSpace())
                kept += c;
        return kept;
    };
    shown = bare(shown);
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value})
        if (bare(face->text(t)).contains(shown))
            return true;
    if (QAccessibleTextInterface* text = face->textInterface())
        if (bare(text->text(0, text->characterCount())).contains(shown))
            return true;
    return false;
}

QString describe(QAccessibleInterface* face) {
    QObject* object = face->object();
    if (object && !object->objectName().isEmpty())
        return object->objectName();
    if (object)
        return QString("%1 \"%2\"")
            .arg(object->metaObject()->className(), face->text(QAccessible::Name));
    return QString("role %1 \"%2\"").arg(int(face->role())).arg(face->text(QAccessible::Name));
}

/// Walks the visible part of an accessibility tree and lists what a screen reader could not
/// make sense of.
void walk(QAccessibleInterface* face, QStringList& faults, int depth = 0) {
    if (!face || !face->isValid() || depth > 40)
        return;
    const QAccessible::State state = face->state();
    if (state.invisible)
        return;
    const QAccessible::Role role = face->role();
    const QString name = face->text(QAccessible::Name);
    const QString where = describe(face);
    // Items of lists, tables and trees may be empty cells; controls may not.
    static const QSet<QAccessible::Role> items = {
        QAccessible::Cell, QAccessible::ListItem,     QAccessible::TreeItem,
        QAccessible::Row,  QAccessible::ColumnHeader, QAccessible::RowHeader};
    static const QSet<QAccessible::Role> operated = {
        QAccessible::PushButton, QAccessible::CheckBox,       QAccessible::RadioButton,
        QAccessible::ComboBox,   QAccessible::EditableText,   QAccessible::SpinBox,
        QAccessible::Slider,     QAccessible::ButtonDropDown, QAccessible::ButtonMenu,
        QAccessible::ProgressBar};
    if ((state.focusable || operated.contains(role)) && !items.contains(role) &&
        name.trimmed().isEmpty())
        faults << where + ": a control without a name";
    if (name != name.trimmed())
        faults << where + ": a name padded with spaces \"" + name + "\"";
    if (role == QAccessible::ComboBox) {
        const QString value = face->text(QAccessible::Value);
        if (!value.isEmpty() && name == value)
            faults << where + ": a drop-down named by its value \"" + value + "\"";
    }
    if (QObject* object = face->object(); object && object->isWidgetType()) {
        const QString shown = shownText(object);
        if (!shown.isEmpty() && !passesOn(face, shown))
            faults << where + ": shows \"" + shown + "\" but reads \"" + name + "\"";
        if (qobject_cast<QProgressBar*>(object) &&
            (role != QAccessible::ProgressBar || !face->valueInterface()))
            faults << where + ": a gauge without its value";
    }
    // A view's first rows stand for the rest.
    const int count = face->childCount();
    const int most = face->tableInterface() ? std::min(count, 60) : count;
    for (int i = 0; i < most; ++i)
        walk(face->child(i), faults, depth + 1);
}

QStringList auditWindow(QWidget& window) {
    QStringList faults;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window);
    if (!face)
        return {"no accessibility interface"};
    if (face->text(QAccessible::Name).trimmed().isEmpty())
        faults << "a window without a name";
    walk(face, faults);
    return faults;
}

/// Runs the step on the next modal window other than the one active now, then closes it; true
/// when such a window opened while the trigger ran or soon after.
bool throughModal(const std::function<void()>& trigger, std::function<void(QWidget&)> step) {
    struct Watch {
        QPointer<QWidget> before;
        bool running = true;
        bool opened = false;
        std::function<void(QWidget&)> step;
    };
    auto watch = std::make_shared<Watch>();
    watch->before = QApplication::activeModalWidget();
    watch->step = std::move(step);
    auto pollRef = std::make_shared<std::function<void(int)>>();
    *pollRef = [watch, pollRef](int attempts) {
        QTimer::singleShot(attempts == 400 ? 0 : 10, [watch, pollRef, attempts] {
            if (!watch->running)
                return;
            QWidget* modal = QApplication::activeModalWidget();
            // The progress window of a long task is not the window asked for.
            const bool waiting =
                !modal || modal == watch->before || modal->objectName() == "TFrmProgress";
            if (waiting) {
                if (attempts > 0)
                    (*pollRef)(attempts - 1);
                return;
            }
            watch->running = false;
            watch->opened = true;
            QPointer<QWidget> window = modal;
            watch->step(*modal);
            if (window && window->isVisible() && QApplication::activeModalWidget() == window)
                window->close();
        });
    };
    (*pollRef)(400);
    trigger();
    // A command run from the keyboard opens its window once the key has been handled.
    for (int i = 0; i < 300 && watch->running; ++i)
        QTest::qWait(10);
    watch->running = false;
    *pollRef = {}; // breaks the cycle
    return watch->opened;
}

/// The key press the focused widget receives, as a keyboard delivers it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused, "nothing has the keyboard focus");
    QTest::keyClick(focused, key, modifiers);
}

/// Tab (or Shift+Tab, backwards) until the named control has the focus; false when it is never
/// reached.
bool tabTo(const char* name, bool backwards = false, int most = 120) {
    for (int i = 0; i < most; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused->objectName() == name)
            return true;
        if (!focused)
            return false;
        if (backwards)
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(focused, Qt::Key_Tab);
    }
    return false;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_bank;
    std::unique_ptr<store::ManualClock> m_clock;
    std::unique_ptr<store::ScopedClock> m_clockScope;
    std::unique_ptr<store::DataModule> m_module;
    QStringList m_messages;
    QStringList m_faults;
    QSet<QString> m_seen;
    int m_depth = 0;

    std::unique_ptr<app::MainWindow> makeMain() {
        auto main = std::make_unique<app::MainWindow>(*m_module, TESSARO_TEST_SHARE_DIR,
                                                      app::standardCommands(),
                                                      app::standardPaperGenerator());
        main->show();
        return main;
    }

    void audit(QWidget& window, const QString& when = {}) {
        m_seen << window.objectName();
        const QString where = window.objectName() + (when.isEmpty() ? "" : " (" + when + ")");
        for (const QString& fault : auditWindow(window))
            m_faults << where + ": " + fault;
    }

    /// Opens the window the button opens, walks it and what it opens in turn.
    void openFrom(QWidget& window, const char* button) {
        auto* pressed = window.findChild<QAbstractButton*>(button);
        if (!pressed || !pressed->isEnabled() || !pressed->isVisible())
            return;
        throughModal([pressed] { pressed->click(); }, [this](QWidget& opened) { explore(opened); });
    }

    void explore(QWidget& window);
    void checkBank();

    /// Three questions answered wrongly yesterday, due for review today.
    void makeReviewsDue() {
        m_clock->advance(-std::chrono::hours(24));
        std::vector<std::pair<std::string, std::string>> questions;
        auto st = m_module->db().prepare("select A1, A2 from tab_answ where A13 = 61 and F1 <> 1 "
                                         "and length(A2) = 1 order by A1 limit 3");
        while (st.step())
            questions.emplace_back(st.text(0), st.text(1));
        for (const auto& [id, key] : questions) {
            std::optional<question::QuestionRow> row;
            store::QuestionStore(*m_module).readQuestion(
                id, [&](const store::Statement& row_) { row = question::readQuestionRow(row_); });
            QVERIFY(row);
            question::AnswerRecorder(*m_module).RecordAnswer(*row, key == "A" ? "B" : "A");
        }
        m_clock->advance(std::chrono::hours(24));
    }

private slots:
    void initTestCase() {
        ui::look::apply(*qApp);
        QVERIFY(m_dir.isValid());
    }

    void init() {
        m_bank = m_dir.filePath("bank.sqlite");
        QFile::remove(m_bank);
        QVERIFY(QFile::copy(TESSARO_DEMO_BANK, m_bank));
        QFile::setPermissions(m_bank, QFile::ReadOwner | QFile::WriteOwner);
        m_clock =
            std::make_unique<store::ManualClock>(store::ManualClock::atLocalDate(2026, 5, 20));
        m_clockScope = std::make_unique<store::ScopedClock>(*m_clock);
        m_module = std::make_unique<store::DataModule>(m_bank.toStdString());
        QVERIFY(m_module->Connected());
        m_messages.clear();
        m_faults.clear();
        m_seen.clear();
        ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
            m_messages << dialog.findChild<QLabel*>("fcLabel1")->text();
            // The question itself, as it would be read.
            const QString text = dialog.findChild<QLabel*>("fcLabel1")->text();
            dialog.show();
            audit(dialog, text);
            // Read with the dialog as it opens, not only when the learner looks for it.
            if (QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Description) !=
                text)
                m_faults << "TFrmDlg: the message is not the dialog's description: " + text;
            dialog.hide();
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
        m_clock.reset();
    }

    void everyWindowReadsAsItShows_data();
    void everyWindowReadsAsItShows();
    void valueDisplaysPassTheirValueOn();
    void accessibleActionsDoWhatAClickDoes();
    void nothingRunsUnderAModalWindow();
    void keyboardSitsAPaperAndReadsTheLog();
};

void AccessibilityTest::checkBank() {
    m_module.reset();
    QProcess check;
    check.start(TESSARO_BANK_TOOL, {"check", m_bank});
    QVERIFY(check.waitForFinished(120000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
}

void AccessibilityTest::explore(QWidget& window) {
    if (m_depth > 4)
        return;
    ++m_depth;
    const QString name = window.objectName();
    audit(window);
    if (name == "TFrmkmmc") {
        // A chapter, practised; the question entry and the settings.
        auto* tree = child<QTreeView>(window, "DBGrid1");
        tree->setCurrentIndex(firstLeaf(*tree->model()));
        openFrom(window, "SpeedButton1");
        openFrom(window, "SpeedButton5");
        openFrom(window, "SpeedButton4");
    } else if (name == "TFrmLxxt" || name == "TFrmRuleLxxt") {
        // Answered and checked, the verdicts shown; then the windows of the commands.
        QTest::keyClick(&window, Qt::Key_A);
        QTest::keyClick(&window, Qt::Key_B);
        if (auto* check = window.findChild<QAbstractButton*>("epEfTrBtn3");
            check && check->isEnabled())
            check->click();
        audit(window, "answered");
        if (auto* answer = window.findChild<QAbstractButton*>("epEfTrBtn6");
            answer && answer->isEnabled()) {
            answer->click();
            audit(window, "answer shown");
            answer->click();
        }
        for (const char* button : {"epEfTrBtn4", "epEfTrBtn5", "epEfTrBtn9", "epEfTrBtn11"})
            openFrom(window, button);
    } else if (name == "TFrmInPut" || name == "TfrmTedit") {
        openFrom(window, "BtnAddFg");
    } else if (name == "TfrmLawsFaGui") {
        // A section opened, an article practised.
        auto* grid = child<QTableView>(window, "m_grid");
        auto* select = child<QAbstractButton>(window, "m_btnSelect");
        for (int row = 0; row < grid->model()->rowCount() && grid->isVisible(); ++row) {
            grid->setCurrentIndex(grid->model()->index(row, 0));
            if (select->isEnabled())
                select->click();
        }
        audit(window, "articles");
        if (auto* list = window.findChild<QListWidget*>("m_LBmenu"); list && list->isVisible()) {
            list->setCurrentRow(0);
            openFrom(window, "m_btnQuestion");
        }
    } else if (name == "TFrmSearch") {
        auto* edit = child<QLineEdit>(window, "edSearch");
        edit->insert("管理");
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(child<QTreeWidget>(window, "tvResults")->topLevelItemCount() > 0);
        audit(window, "results");
        auto* results = child<QTreeWidget>(window, "tvResults");
        for (int i = 0; i < results->topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = results->topLevelItem(i);
            results->setCurrentItem(group->childCount() > 0 ? group->child(0) : group);
            openFrom(window, "btnOpen");
        }
    } else if (name == "TFrmExam") {
        // Answered, handed in (the question answered "交卷"), and read in review.
        QTest::keyClick(&window, Qt::Key_A);
        openFrom(window, "epEfTrBtn5");
        child<QAbstractButton>(window, "epEfTrBtn3")->click();
        QTRY_VERIFY(!child<QWidget>(window, "epEfTrBtn13")->isVisible());
        audit(window, "review");
        openFrom(window, "epEfTrBtn4");
    } else if (name == "TFrmImport") {
        openFrom(window, "btnExportWindow");
    } else if (name == "Tfrmchart") {
        if (auto* data = window.findChild<QAbstractButton*>("btnData")) {
            data->click();
            audit(window, "data");
        }
    }
    --m_depth;
}

void AccessibilityTest::everyWindowReadsAsItShows_data() {
    QTest::addColumn<QString>("command");
    const app::CommandTable table = app::standardCommands();
    for (const app::Command& command : table.commands())
        if (!command.windowName.isEmpty())
            QTest::newRow(qPrintable(command.name)) << command.name;
}

void AccessibilityTest::everyWindowReadsAsItShows() {
    // Every window is named, every control a person operates is named, a drop-down by its
    // caption, and every display passes on what it shows.
    QFETCH(QString, command);
    if (command == "jrfx")
        makeReviewsDue();
    if (command == "sc") // a run over the bookmarks opens only when there are some
        m_module->db().exec("insert into tab_mark (qid, day) select A1, '2026-05-20' from "
                            "tab_answ order by A1 limit 2");
    auto main = makeMain();
    const app::Command* entry = main->commands().find(command);
    QVERIFY(entry);
    audit(*main);
    const bool opened = throughModal([&] { main->ShockwaveFlash1FSCommand(command); },
                                     [this](QWidget& window) { explore(window); });
    QVERIFY2(opened, qPrintable(command + " opened no window"));
    QStringList walked(m_seen.begin(), m_seen.end());
    walked.sort();
    qInfo("%s: %s", qPrintable(command), qPrintable(walked.join(" ")));
    QVERIFY2(m_seen.contains(entry->windowName), qPrintable(entry->windowName));
    QVERIFY2(m_faults.isEmpty(), qPrintable("\n" + m_faults.join("\n")));
    main.reset();
    checkBank();
}

void AccessibilityTest::valueDisplaysPassTheirValueOn() {
    // The helper's names follow the display: a label and a digit panel, rich text read plain.
    QWidget window;
    auto* label = new QLabel(&window);
    ui::nameWithValue(*label, "得分");
    auto* panel = new QLCDNumber(&window);
    ui::nameWithValue(*panel, "考试次数");
    auto* box = new QComboBox(&window);
    box->addItems({"单选", "多选"});
    ui::nameDropDown(*box, "题型");
    window.show();
    struct Case {
        QString text;
        QString name;
    };
    QAccessibleInterface* labelFace = QAccessible::queryAccessibleInterface(label);
    for (const Case& c : {Case{"", "得分"}, Case{"86分", "得分：86分"},
                          Case{"<b>59</b> 分", "得分：59 分"}, Case{"得分：0 分", "得分：0 分"}}) {
        label->setText(c.text);
        QCOMPARE(labelFace->text(QAccessible::Name), c.name);
    }
    panel->display(12);
    QCOMPARE(QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name),
             QString("考试次数：12"));
    QAccessibleInterface* boxFace = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(boxFace->role(), QAccessible::ComboBox);
    QCOMPARE(boxFace->text(QAccessible::Name), QString("题型"));
    box->setCurrentIndex(1);
    QCOMPARE(boxFace->text(QAccessible::Value), QString("多选"));
    QVERIFY(boxFace->child(0));
    QCOMPARE(boxFace->child(0)->object(), box->view());
}

void AccessibilityTest::accessibleActionsDoWhatAClickDoes() {
    // The press of a question-number button through the accessibility interface shows that
    // question, as a click does.
    auto main = makeMain();
    bool reached = false;
    throughModal([&] { main->ShockwaveFlash1FSCommand("lx"); },
                 [&](QWidget& navigator) {
                     auto* tree = child<QTreeView>(navigator, "DBGrid1");
                     tree->setCurrentIndex(firstLeaf(*tree->model()));
                     throughModal(
                         [&] { child<QAbstractButton>(navigator, "SpeedButton1")->click(); },
                         [&](QWidget& practice) {
                             reached = true;
                             auto* third = child<QAbstractButton>(practice, "fcBG_th3");
                             QVERIFY(third->isEnabled());
                             QAccessibleInterface* face =
                                 QAccessible::queryAccessibleInterface(third);
                             QAccessibleActionInterface* actions = face->actionInterface();
                             QVERIFY(actions);
                             QVERIFY(actions->actionNames().contains(
                                 QAccessibleActionInterface::toggleAction()));
                             actions->doAction(QAccessibleActionInterface::toggleAction());
                             QVERIFY(third->isChecked());
                             QVERIFY(!child<QAbstractButton>(practice, "fcBG_th1")->isChecked());
                             QCOMPARE(child<QLabel>(practice, "Label12")->text(), QString("3"));
                             // Pressed again it stays the question shown.
                             actions->doAction(QAccessibleActionInterface::pressAction());
                             QVERIFY(third->isChecked());
                         });
                 });
    QVERIFY(reached);
}

void AccessibilityTest::nothingRunsUnderAModalWindow() {
    // With the question entry open over the navigator, the navigator's "关闭" pressed through
    // the accessibility interface does nothing; once the entry window is closed it closes.
    auto main = makeMain();
    bool reached = false;
    throughModal([&] { main->ShockwaveFlash1FSCommand("lx"); },
                 [&](QWidget& navigator) {
                     QAccessibleInterface* close = QAccessible::queryAccessibleInterface(
                         child<QAbstractButton>(navigator, "SpeedButton6"));
                     throughModal(
                         [&] { child<QAbstractButton>(navigator, "SpeedButton5")->click(); },
                         [&](QWidget& entry) {
                             reached = true;
                             QVERIFY(ui::blockedByModal(navigator));
                             QVERIFY(!ui::blockedByModal(entry));
                             close->actionInterface()->doAction(
                                 QAccessibleActionInterface::pressAction());
                             QTest::qWait(50);
                             QVERIFY(navigator.isVisible());
                             QCOMPARE(QApplication::activeModalWidget(), &entry);
                         });
                     QVERIFY(navigator.isVisible());
                     close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                     QTRY_VERIFY(!navigator.isVisible());
                 });
    QVERIFY(reached);
}

void AccessibilityTest::keyboardSitsAPaperAndReadsTheLog() {
    // From the home menu without the mouse: the mock paper opened with Enter on its tile,
    // questions answered with the letter keys and paged with PgDn, "交卷" reached with Shift+Tab
    // and pressed with Space (the question answered "交卷"), the score read in review where the
    // focus lands, Esc back to the menu; then the log opened the same way, its totals read,
    // Esc closes it.
    auto main = makeMain();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    app::MenuSurface* surface = main->menuSurface();
    surface->tileFor("mnks")->setFocus();
    QString score;
    bool sat = false;
    const bool examOpened = throughModal(
        [&] { press(Qt::Key_Return); },
        [&](QWidget& exam) {
            QCOMPARE(exam.objectName(), QString("TFrmExam"));
            QTRY_VERIFY(QApplication::focusWidget() &&
                        QApplication::focusWidget()->window() == &exam);
            for (int i = 0; i < 3; ++i) {
                press(Qt::Key_A);
                press(Qt::Key_PageDown);
            }
            // Backwards from the question: the commands come last in the order.
            QVERIFY(tabTo("epEfTrBtn3", true));
            press(Qt::Key_Space);
            QTRY_VERIFY(!child<QWidget>(exam, "epEfTrBtn13")->isVisible());
            // The outcome is read at once: the focus is on the named score.
            QTRY_VERIFY(QApplication::focusWidget());
            QWidget* focused = QApplication::focusWidget();
            QCOMPARE(focused->objectName(), QString("Lb_zfs"));
            score = QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
            sat = true;
            press(Qt::Key_Escape);
        });
    QVERIFY(examOpened);
    QVERIFY(sat);
    // Read once: "得分：0 分", not the caption twice.
    QVERIFY2(score.startsWith("得分：") && score.count("得分") == 1, qPrintable(score));
    QVERIFY(QRegularExpression("\\d").match(score).hasMatch());

    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    surface->tileFor("rz")->setFocus();
    QString totals;
    const bool logOpened =
        throughModal([&] { press(Qt::Key_Return); },
                     [&](QWidget& log) {
                         QCOMPARE(log.objectName(), QString("TFrmRz"));
                         QAccessibleInterface* answered =
                             QAccessible::queryAccessibleInterface(child<QWidget>(log, "epLabel2"));
                         totals = answered->text(QAccessible::Name);
                         QTRY_VERIFY(QApplication::focusWidget() &&
                                     QApplication::focusWidget()->window() == &log);
                         press(Qt::Key_Escape);
                         QVERIFY(!log.isVisible());
                     });
    QVERIFY(logOpened);
    QVERIFY2(totals.startsWith("已做习题：") && totals.contains(QRegularExpression("\\d")),
             qPrintable(totals));
    QVERIFY(main->isVisible());
    main.reset();
    checkBank();
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
