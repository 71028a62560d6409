#include "BankChecker.h"
#include "GuiTestKit.h"
#include "TestBank.h"
#include "WindowContext.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "planning/ChartSeries.h"
#include "planning/StudyPlan.h"
#include "planning/ui/ChartWindow.h"
#include "planning/ui/ConfigWindow.h"
#include "planning/ui/DateField.h"
#include "planning/ui/DepthChartView.h"
#include "planning/ui/LogWindow.h"
#include "planning/ui/PlanWindow.h"
#include "practice/ui/NavigatorWindow.h"
#include "store/BankLocation.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "ui/DesktopLook.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/MusicControl.h"
#include "ui/SystemMessage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <memory>
#include <optional>

using namespace tessaro;
using planning::ui::ChartWindow;
using planning::ui::ConfigWindow;
using planning::ui::LogWindow;
using planning::ui::PlanWindow;
using planning::ui::SettingsMode;

namespace {

struct Message {
    QString title;
    QString text;
    int page = -1;
};

void whenModal(std::function<void(QWidget&)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(*modal);
    });
}

template <typename T> T* child(QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(name);
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

} // namespace

class PlanningWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();
    void planIsSavedAndReopened();
    void planCountdown_data();
    void planCountdown();
    void planNumberFieldsTakeDigitsOnly();
    void planWithoutValidDayOpensAndTakesADay();
    void planExamDayTypedByHand_data();
    void planExamDayTypedByHand();
    void logListsDaysAndTotals();
    void emptyLogShowsZeros();
    void logLayouts_data();
    void logLayouts();
    void chartKindsAndOptions();
    void chartDepthIsVisibleAndSwitchesOff();
    void chartBarsAreLabelledWithTheirChapters_data();
    void chartBarsAreLabelledWithTheirChapters();
    void chartLegendsAccountForEveryChapter();
    void chartLegendAtTheBottomComesBackToTheTop();
    void chartSavedAsBmpAndPng_data();
    void chartSavedAsBmpAndPng();
    void chartSaveFailureIsReported();
    void chartPrintWithoutPrinter();
    void chartLayouts_data();
    void chartLayouts();
    void chartDataAsATable();
    void musicSettings();
    void lookAndReadingSpeedChosenByKeys();
    void lookChosenFromAnOpenWindowReachesIt();
    void answerTimesSavedAndReloaded();
    void answerTimesStayWithinLimits();
    void answerTimesListShowsItsLastRowWhole();
    void demoBankManagementCommands();
    void settingsButtonsOpenMusicSettings_data();
    void settingsButtonsOpenMusicSettings();

private:
    store::DataModule& module();
    void addChapters();

    std::unique_ptr<testing::TestBank> m_bank;
    std::unique_ptr<store::DataModule> m_module;
    ui::AppContext m_context;
    ui::AppContext& context() { return m_context; }
    store::ManualClock m_clock = store::ManualClock::atLocalDate(2026, 5, 20);
    std::unique_ptr<store::ScopedClock> m_clockScope;
    QList<Message> m_messages;
    QStringList m_music;
};

void PlanningWindowsTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    ui::look::apply(*qApp);
}

void PlanningWindowsTest::init() {
    m_bank = std::make_unique<testing::TestBank>();
    m_clockScope = std::make_unique<store::ScopedClock>(m_clock);
    m_messages.clear();
    m_music.clear();
    ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
        m_messages << Message{dialog.windowTitle(), dialog.findChild<QLabel*>("fcLabel1")->text(),
                              dialog.iconPage()};
        return 1;
    });
    ui::setMusicHandler([this](const QString& file, bool on) {
        m_music << (on ? "on " : "off ") + QFileInfo(file).fileName();
    });
    m_context = testing::windowContext(store::location::findAppDir());
}

void PlanningWindowsTest::cleanup() {
    ui::setDesktopReader({});
    ui::look::setScheme(*qApp, ui::Scheme::Light);
    m_module.reset();
    m_clockScope.reset();
    m_bank.reset();
    ui::setMsgDlgHook({});
    ui::setMusicHandler({});
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

store::DataModule& PlanningWindowsTest::module() {
    if (!m_module) {
        m_module = std::make_unique<store::DataModule>(m_bank->path().toStdString());
        if (!m_module->Connected())
            qFatal("test bank did not open");
    }
    return *m_module;
}

void PlanningWindowsTest::addChapters() {
    m_bank->exec("insert into tab_kmmc (C1, C2, C3, C4, D1, D2, C7) values "
                 "('100101', '第一节', 7, 3, 12, 4, '0'), ('100102', '第二节', 0, 0, 0, 0, '0'),"
                 "('100103', '第三节', 10, 10, 25, 5, '0'), ('100104', '其他', 9, 9, 9, 9, '1')");
}

void PlanningWindowsTest::commandsOpenTheirWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("szjh") << "szjh"
                          << "TFrmplan"
                          << "学习计划";
    QTest::newRow("rz") << "rz"
                        << "TFrmRz"
                        << "日志";
    QTest::newRow("tj") << "tj"
                        << "Tfrmchart"
                        << "成绩统计图";
    QTest::newRow("music") << "music"
                           << "TFrmConfig"
                           << "系统设置";
    QTest::newRow("sztime") << "sztime"
                            << "TFrmConfig"
                            << "系统设置";
}

void PlanningWindowsTest::commandsOpenTheirWindows() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    addChapters();
    app::MainWindow main(module(), store::location::findAppDir(), app::standardCommands(),
                         app::standardPaperGenerator());
    main.show();
    QString opened, title;
    int height = 0;
    QPointer<QWidget> shown;
    whenModal([&](QWidget& modal) {
        opened = modal.objectName();
        title = modal.windowTitle();
        height = modal.height();
        shown = &modal;
        modal.close();
    });
    main.ShockwaveFlash1FSCommand(command);
    QCOMPARE(opened, window);
    QCOMPARE(title, caption);
    QVERIFY(shown.isNull());
    if (command == "music")
        QCOMPARE(height, 136);
    if (command == "sztime")
        QCOMPARE(height, 206);
    QVERIFY(m_messages.isEmpty());
}

void PlanningWindowsTest::planIsSavedAndReopened() {
    m_bank->setPlan(0, 50, 60, "2026-06-19");
    {
        PlanWindow window(module());
        window.show();
        auto* set = child<QPushButton>(window, "SpeedButton1");
        QCOMPARE(set->text(), QString("设定"));
        QVERIFY(!child<QGroupBox>(window, "SeSkinRadioGroup1")->isEnabled());
        QVERIFY(!child<QWidget>(window, "DateEdit1")->isEnabled());
        QCOMPARE(child<QLabel>(window, "Label1")->text(), QString("30"));
        set->click();
        QCOMPARE(set->text(), QString("保存"));
        QVERIFY(child<QGroupBox>(window, "SeSkinRadioGroup1")->isEnabled());
        child<QRadioButton>(window, "SeSkinRadioGroup1Item1")->click();
        QVERIFY(child<QLineEdit>(window, "suiNumberEdit2")->isEnabled());
        QVERIFY(!child<QLineEdit>(window, "suiNumberEdit1")->isEnabled());
        auto* minutes = child<QLineEdit>(window, "suiNumberEdit2");
        minutes->clear();
        QTest::keyClicks(minutes, "90");
        // The day is picked on the calendar (clicked once the window has stopped ignoring the
        // tail of the double-click that could have opened it).
        QTest::qWait(QApplication::doubleClickInterval());
        QTest::mouseClick(child<QToolButton>(window, "DateEdit1Button"), Qt::LeftButton);
        auto* field = child<planning::ui::DateField>(window, "DateEdit1");
        QVERIFY(field->calendar());
        emit field->calendar()->activated(QDate(2026, 5, 25));
        QTRY_VERIFY(!field->calendar());
        QCOMPARE(field->isoDate(), QString("2026-05-25"));
        set->click();
        QCOMPARE(set->text(), QString("设定"));
        QCOMPARE(child<QLabel>(window, "Label1")->text(), QString("5"));
        QCOMPARE(child<QLabel>(window, "Label1")->palette().color(QPalette::WindowText),
                 QColor(255, 0, 0));
    }
    store::Database& db = module().db();
    QCOMPARE(QString::fromStdString(*db.scalarText(
                 "select PlanMark || '|' || PlanAmount || '|' || PlanTime || '|' || ExamDate || "
                 "'|' || LeastMark || '|' || ExamTime from tab_plan")),
             QString("1|50|90|2026-05-25|60|9000"));

    PlanWindow again(module());
    again.show();
    QVERIFY(child<QRadioButton>(again, "SeSkinRadioGroup1Item1")->isChecked());
    QCOMPARE(child<QLineEdit>(again, "suiNumberEdit2")->text(), QString("90"));
    QCOMPARE(child<QLineEdit>(again, "DateEdit1Text")->text(), QString("2026-05-25"));
    // Editing and closing without saving leaves the row as it is.
    child<QPushButton>(again, "SpeedButton1")->click();
    child<QRadioButton>(again, "SeSkinRadioGroup1Item0")->click();
    again.close();
    QCOMPARE(*db.scalarInt("select PlanMark from tab_plan"), 1);
}

void PlanningWindowsTest::planCountdown_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("yesterday") << "2026-05-19"
                               << "考试已结束！"
                               << "" << QColor();
    QTest::newRow("today") << "2026-05-20"
                           << "祝考试成功！"
                           << "" << QColor();
    QTest::newRow("in 5 days") << "2026-05-25"
                               << "距离考试还有"
                               << "5" << QColor(255, 0, 0);
    QTest::newRow("in 30 days") << "2026-06-19"
                                << "距离考试还有"
                                << "30" << QColor(100, 203, 37);
    QTest::newRow("in 3 years") << "2029-09-01"
                                << "距离考试还有"
                                << "999" << QColor(100, 203, 37);
}

void PlanningWindowsTest::planCountdown() {
    QFETCH(QString, day);
    QFETCH(QString, heading);
    QFETCH(QString, number);
    QFETCH(QColor, colour);
    m_bank->setPlan(0, 50, 60, day.toStdString());
    PlanWindow window(module());
    window.show();
    QCOMPARE(child<QLabel>(window, "epLabel1")->text(), heading);
    QCOMPARE(child<QLabel>(window, "Label1")->isVisible(), !number.isEmpty());
    QCOMPARE(child<QLabel>(window, "epLabel2")->isVisible(), !number.isEmpty());
    if (!number.isEmpty()) {
        QCOMPARE(child<QLabel>(window, "Label1")->text(), number);
        QCOMPARE(child<QLabel>(window, "Label1")->palette().color(QPalette::WindowText), colour);
    }
}

void PlanningWindowsTest::planNumberFieldsTakeDigitsOnly() {
    PlanWindow window(module());
    window.show();
    auto* amount = child<QLineEdit>(window, "suiNumberEdit1");
    amount->clear();
    QTest::keyClicks(amount, "1x2-45");
    QCOMPARE(amount->text(), QString("124"));
}

void PlanningWindowsTest::planWithoutValidDayOpensAndTakesADay() {
    for (const char* stored : {"", "next spring"}) {
        m_bank->setPlan(0, 50, 60, stored);
        PlanWindow window(module());
        window.show();
        QVERIFY(!child<QLabel>(window, "Label1")->isVisible());
        QCOMPARE(child<QLineEdit>(window, "DateEdit1Text")->text(), QString());
        child<QPushButton>(window, "SpeedButton1")->click();
        auto* date = child<QLineEdit>(window, "DateEdit1Text");
        QTest::keyClicks(date, "2026-05-30");
        child<QPushButton>(window, "SpeedButton1")->click();
        QCOMPARE(child<QLabel>(window, "Label1")->text(), QString("10"));
        QVERIFY(m_messages.isEmpty());
        m_module.reset();
    }
}

void PlanningWindowsTest::planExamDayTypedByHand_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // null: refused
    QTest::newRow("without leading zeros") << "2026-6-9"
                                           << "2026-06-09";
    QTest::newRow("with them") << "2026-06-09"
                               << "2026-06-09";
    QTest::newRow("no such month") << "2026-13-1" << QString();
    QTest::newRow("no such day") << "2026-6-31" << QString();
    QTest::newRow("half a date") << "2026-6" << QString();
}

void PlanningWindowsTest::planExamDayTypedByHand() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QStringList said;
    ui::setSystemMessageHook([&](const ui::SystemMessageCall& call) {
        said << call.text;
        return QMessageBox::Ok;
    });
    m_bank->setPlan(0, 50, 60, "2026-06-19");
    PlanWindow window(module());
    window.show();
    auto* set = child<QPushButton>(window, "SpeedButton1");
    set->click();
    auto* date = child<QLineEdit>(window, "DateEdit1Text");
    date->clear();
    QTest::keyClicks(date, typed);
    QCOMPARE(date->text(), typed);
    set->click();
    ui::setSystemMessageHook({});
    const QString row = QString::fromStdString(
        module().db().scalarText("select ExamDate from tab_plan").value_or(""));
    if (stored.isNull()) {
        QCOMPARE(said, QStringList{planning::StudyPlan::kBadExamDate});
        QCOMPARE(row, QString("2026-06-19"));
        QCOMPARE(set->text(), QString("保存"));
        QCOMPARE(child<QLabel>(window, "Label1")->text(), QString("30"));
    } else {
        QVERIFY2(said.isEmpty(), qPrintable(said.join(',')));
        QCOMPARE(row, stored);
        QCOMPARE(date->text(), stored);
        QCOMPARE(child<QLabel>(window, "Label1")->text(), QString("20"));
    }
}

void PlanningWindowsTest::logListsDaysAndTotals() {
    m_bank->exec("insert into tab_rz (A1, A2, A3, B1, B2, D1, A4) values "
                 "('2026-05-18', 100, 20, 80, 15, '01:10:00', '80.00'),"
                 "('2026-05-20', 20, 10, 20, 10, null, '50.00'),"
                 "('2026-05-19', 0, 0, 0, 0, '00:05:00', '0')");
    LogWindow window(module(), context());
    window.show();
    QCOMPARE(child<QLabel>(window, "epLabel2")->text(), QString("120"));
    QCOMPARE(child<QLabel>(window, "epLabel3")->text(), QString("30"));
    QCOMPARE(child<QLabel>(window, "epLabel4")->text(), QString("75.00"));
    auto* grid = child<QTableWidget>(window, "DBGrid1");
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(0, 0)->text(), QString("2026-05-20"));
    QCOMPARE(grid->item(0, 5)->text(), QString());
    QCOMPARE(grid->item(2, 0)->text(), QString("2026-05-18"));
    const QStringList row{"2026-05-18", "80", "15", "100", "20", "01:10:00", "80.00"};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(grid->item(2, c)->text(), row[c]);
    QCOMPARE(grid->horizontalHeaderItem(6)->text(), QString("平均成绩"));
    QCOMPARE(grid->item(2, 6)->textAlignment() & Qt::AlignRight, Qt::AlignRight);
}

void PlanningWindowsTest::emptyLogShowsZeros() {
    LogWindow window(module(), context());
    window.show();
    QCOMPARE(child<QTableWidget>(window, "DBGrid1")->rowCount(), 0);
    QCOMPARE(child<QLabel>(window, "epLabel2")->text(), QString("0"));
    QCOMPARE(child<QLabel>(window, "epLabel3")->text(), QString("0"));
    QCOMPARE(child<QLabel>(window, "epLabel4")->text(), QString("0"));
}

void PlanningWindowsTest::logLayouts_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("grid");
    QTest::addColumn<int>("dayWidth");
    QTest::newRow("800") << "800" << QSize(761, 480) << QRect(17, 41, 629, 374) << 198;
    QTest::newRow("1024") << "1024" << QSize(934, 611) << QRect(20, 53, 773, 474) << 252;
}

void PlanningWindowsTest::logLayouts() {
    QFETCH(QString, mode);
    QFETCH(QSize, size);
    QFETCH(QRect, grid);
    QFETCH(int, dayWidth);
    context().screenMode = testing::screenModeNamed(mode);
    LogWindow window(module(), context());
    window.show();
    QCOMPARE(window.size(), size);
    QCOMPARE(child<QTableWidget>(window, "DBGrid1")->geometry(), grid);
    QCOMPARE(child<QTableWidget>(window, "DBGrid1")->columnWidth(0), dayWidth);
    QVERIFY(child<QPushButton>(window, "SpeedButton1")->isVisible());
    QVERIFY(!child<QPushButton>(window, "SpeedButton2")->isVisible());
}

void PlanningWindowsTest::chartKindsAndOptions() {
    addChapters();
    ChartWindow window(module(), context());
    window.show();
    auto* pages = child<QStackedWidget>(window, "Notebook1");
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(child<QRadioButton>(window, "RadioGroup1Item1")->isChecked());

    child<QRadioButton>(window, "RadioGroup1Item0")->click();
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(child<QLabel>(window, "LabelTotal")->text(), QString("17"));
    QCOMPARE(child<QLabel>(window, "LabelTotalCaption")->text(), QString("习题总数:"));
    auto* pie = child<planning::ui::DepthChartView>(window, "DBChart2");
    QCOMPARE(pie->slices().size(), size_t(3));
    QCOMPARE(pie->slices()[0].colour, QColor(255, 0, 0));
    QCOMPARE(planning::ui::DepthChartView::sliceMark(pie->slices()[0], 17),
             QString("第一节 41.18%"));

    child<QRadioButton>(window, "RadioGroup1Item2")->click();
    QCOMPARE(pages->currentIndex(), 2);
    auto* progress = child<planning::ui::DepthChartView>(window, "DBChart3");
    QCOMPARE(progress->bars().size(), size_t(1));
    const auto& bars = progress->bars().front();
    QCOMPARE(bars.values, (std::vector<qreal>{42, 100})); // no bar where C3 is 0
    QCOMPARE(bars.barColours.front(), QColor(255, 0, 0));

    auto* legend = child<QCheckBox>(window, "CheckBox2");
    auto* positions = child<QGroupBox>(window, "RadioGroup2");
    legend->click();
    QVERIFY(!progress->legendShown());
    QVERIFY(progress->legendRect().isEmpty());
    QVERIFY(!positions->isEnabled());
    legend->click();
    QVERIFY(positions->isEnabled());
    QVERIFY(progress->legendShown());

    child<QCheckBox>(window, "CheckBox3")->click();
    QVERIFY(!progress->marksShown());
    child<QRadioButton>(window, "RadioGroup2Item3")->click();
    QCOMPARE(progress->legendAlignment(), Qt::AlignRight);
    QVERIFY(progress->legendRect().left() > progress->chart()->plotArea().right());
    legend->click();
    QVERIFY(!positions->isEnabled());

    // Another chart kind: every option back to its default, on the chart left as well.
    child<QRadioButton>(window, "RadioGroup1Item1")->click();
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(positions->isEnabled());
    QVERIFY(legend->isChecked());
    QVERIFY(child<QCheckBox>(window, "CheckBox3")->isChecked());
    QVERIFY(child<QRadioButton>(window, "RadioGroup2Item0")->isChecked());
    QVERIFY(progress->marksShown());
    QVERIFY(progress->legendShown());
    QCOMPARE(progress->legendAlignment(), Qt::AlignTop);

    auto* frequency = child<planning::ui::DepthChartView>(window, "DBChart1");
    const auto& sets = frequency->bars();
    QCOMPARE(sets.size(), size_t(2));
    QCOMPARE(sets[0].title, QString("已做题次"));
    QCOMPARE(sets[1].title, QString("做错题次"));
    QCOMPARE(sets[0].values, (std::vector<qreal>{12, 0, 25}));
    QCOMPARE(sets[1].values, (std::vector<qreal>{4, 0, 5}));
}

void PlanningWindowsTest::chartBarsAreLabelledWithTheirChapters_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QStringList>("chapters");
    QTest::addColumn<QString>("firstTip");
    QTest::newRow("frequency")
        << 1 << "DBChart1"
        << QStringList{"第一节 采购计划与需求管理及合同订立的基本要求", "第二节", "第三节"}
        << "第一节 采购计划与需求管理及合同订立的基本要求\n已做题次：12\n做错题次：4";
    QTest::newRow("progress") << 2 << "DBChart3"
                              << QStringList{"第一节 采购计划与需求管理及合同订立的基本要求",
                                             "第三节"}
                              << "第一节 采购计划与需求管理及合同订立的基本要求\n进度：42";
}

void PlanningWindowsTest::chartBarsAreLabelledWithTheirChapters() {
    QFETCH(int, kind);
    QFETCH(QString, chart);
    QFETCH(QStringList, chapters);
    QFETCH(QString, firstTip);
    addChapters();
    m_bank->exec("update tab_kmmc set C2 = '第一节 采购计划与需求管理及合同订立的基本要求' where "
                 "C1 = '100101'");
    context().screenMode = ui::ScreenMode::Compact800; // the narrower bars
    ChartWindow window(module(), context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    child<QRadioButton>(window, qPrintable(QString("RadioGroup1Item%1").arg(kind)))->click();
    auto* view = child<planning::ui::DepthChartView>(window, qPrintable(chart));
    const auto labels = view->categoryLabels();
    QCOMPARE(int(labels.size()), chapters.size());
    for (const auto& label : labels) {
        const QString full = chapters[label.category];
        QVERIFY2(!label.text.isEmpty(), qPrintable(full));
        // The name itself, or its beginning cut with an ellipsis.
        QVERIFY2(label.text == full ||
                     (label.text.endsWith("…") && full.startsWith(label.text.chopped(1))),
                 qPrintable(label.text));
        // Beneath its own bar, within the view.
        const QRectF bar = view->barRect(0, label.category);
        QVERIFY(label.box.top() >= bar.bottom());
        QVERIFY(std::abs(label.box.center().x() -
                         view->barRect(int(view->bars().size()) - 1, label.category).center().x()) <
                1.5);
        QVERIFY(QRectF(view->viewport()->rect()).contains(label.box));
    }
    QVERIFY2(labels[0].text.endsWith("…"), "the long name is cut to its room");
    // Resting the pointer on the first bar tells its whole name and values.
    const QPoint onBar = view->barRect(0, 0).center().toPoint();
    QHelpEvent help(QEvent::ToolTip, onBar, view->viewport()->mapToGlobal(onBar));
    QApplication::sendEvent(view->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), firstTip);
    QToolTip::hideText();
}

void PlanningWindowsTest::chartLegendsAccountForEveryChapter() {
    // Twenty chapters: the legends list fourteen and sum up the rest.
    std::string rows;
    for (int i = 1; i <= 20; ++i)
        rows += QString("%1('1001%2', '第%3节', %4, %5, 0, 0, '0')")
                    .arg(i == 1 ? "" : ",")
                    .arg(i, 2, 10, QChar('0'))
                    .arg(i)
                    .arg(i)
                    .arg(i / 2)
                    .toStdString();
    m_bank->exec("insert into tab_kmmc (C1, C2, C3, C4, D1, D2, C7) values " + rows);
    ChartWindow window(module(), context());
    window.show();
    child<QRadioButton>(window, "RadioGroup1Item0")->click();
    const auto& pie = child<planning::ui::DepthChartView>(window, "DBChart2")->legend();
    QCOMPARE(pie.size(), size_t(15));
    QCOMPARE(pie.front().text, QString("第1节  1"));
    QCOMPARE(pie.back().text, QString("其余 6 章  105")); // 15 + 16 + ... + 20
    child<QRadioButton>(window, "RadioGroup1Item2")->click();
    const auto& progress = child<planning::ui::DepthChartView>(window, "DBChart3")->legend();
    QCOMPARE(progress.size(), size_t(15));
    QCOMPARE(progress[1].text, QString("第2节  50%"));
    QCOMPARE(progress[1].colour,
             QColor(planning::chapterColour(1).red, planning::chapterColour(1).green,
                    planning::chapterColour(1).blue));
    QCOMPARE(progress.back().text, QString("其余 6 章"));
}

void PlanningWindowsTest::chartDepthIsVisibleAndSwitchesOff() {
    addChapters();
    ChartWindow window(module(), context());
    window.show();
    for (int item : {1, 0, 2}) {
        child<QRadioButton>(window, QString("RadioGroup1Item%1").arg(item).toLatin1())->click();
        auto* view = window.currentView();
        QVERIFY(view->depth());
        const QImage deep = view->grab().toImage();
        child<QCheckBox>(window, "CheckBox1")->click();
        QVERIFY(!view->depth());
        const QImage flat = view->grab().toImage();
        QVERIFY2(deep != flat, "the depth effect changes the picture");
        child<QCheckBox>(window, "CheckBox1")->click();
        QCOMPARE(view->grab().toImage(), deep);
    }
}

void PlanningWindowsTest::chartLegendAtTheBottomComesBackToTheTop() {
    addChapters();
    ChartWindow window(module(), context());
    window.show();
    child<QRadioButton>(window, "RadioGroup1Item0")->click();
    auto* total = child<QLabel>(window, "LabelTotal");
    QCOMPARE(total->y(), 400);
    child<QRadioButton>(window, "RadioGroup2Item1")->click();
    QCOMPARE(total->y(), 370);
    QCOMPARE(window.currentView()->legendAlignment(), Qt::AlignBottom);
    QVERIFY(window.currentView()->legendRect().top() >= total->geometry().bottom());
    QVERIFY(window.currentView()->chart()->plotArea().bottom() <= 370);
    child<QCheckBox>(window, "CheckBox2")->click();
    QVERIFY(!window.currentView()->legendShown());
    QCOMPARE(child<QLabel>(window, "LabelTotalCaption")->y(), 370);
    child<QRadioButton>(window, "RadioGroup1Item2")->click();
    child<QRadioButton>(window, "RadioGroup1Item0")->click();
    QCOMPARE(total->y(), 400);
    QCOMPARE(window.currentView()->legendAlignment(), Qt::AlignTop);
    QVERIFY(window.currentView()->legendShown());
}

void PlanningWindowsTest::chartSavedAsBmpAndPng_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bmp") << "Bitmaps图片 (*.bmp)"
                         << "chart"
                         << "chart.bmp" << QByteArray("bmp");
    QTest::newRow("png") << "PNG图片 (*.png)"
                         << "chart.png"
                         << "chart.png" << QByteArray("png");
}

void PlanningWindowsTest::chartSavedAsBmpAndPng() {
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(QByteArray, format);
    addChapters();
    QTemporaryDir folder;
    ChartWindow window(module(), context());
    window.show();
    QStringList filters;
    whenModal([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QString("SavePictureDialog1"));
        filters = dialog->nameFilters();
        dialog->setDirectory(folder.path());
        dialog->selectNameFilter(filter);
        emit dialog->filterSelected(filter);
        dialog->selectFile(folder.filePath(name));
        static_cast<QDialog*>(dialog)->accept();
    });
    child<QPushButton>(window, "epFocusButton3")->click();
    QCOMPARE(filters.first(), QString("Bitmaps图片 (*.bmp)"));
    QImageReader reader(folder.filePath(expected));
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), window.currentView()->size());
    QVERIFY(m_messages.isEmpty());
}

void PlanningWindowsTest::chartSaveFailureIsReported() {
    ChartWindow window(module(), context());
    window.show();
    QTemporaryDir folder;
    QVERIFY(!window.savePicture(folder.filePath("missing/chart.bmp")));
    QVERIFY(window.savePicture(folder.filePath("chart.bmp")));
}

void PlanningWindowsTest::chartPrintWithoutPrinter() {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this machine knows a printer");
    ChartWindow window(module(), context());
    window.show();
    child<QPushButton>(window, "epFocusButton1")->click();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QString("提示"));
    QCOMPARE(m_messages[0].text, QString("没有发现打印机！"));
    QCOMPARE(m_messages[0].page, 1);
}

void PlanningWindowsTest::chartLayouts_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("charts");
    QTest::addColumn<QPoint>("close");
    QTest::newRow("800") << "800" << QSize(790, 472) << QRect(10, 10, 639, 447) << QPoint(682, 424);
    QTest::newRow("1024") << "1024" << QSize(934, 600) << QRect(10, 10, 783, 559)
                          << QPoint(818, 536);
}

void PlanningWindowsTest::chartLayouts() {
    QFETCH(QString, mode);
    QFETCH(QSize, size);
    QFETCH(QRect, charts);
    QFETCH(QPoint, close);
    context().screenMode = testing::screenModeNamed(mode);
    ChartWindow window(module(), context());
    window.show();
    QCOMPARE(window.size(), size);
    QCOMPARE(child<QStackedWidget>(window, "Notebook1")->geometry(), charts);
    QCOMPARE(child<QPushButton>(window, "epFocusButton2")->pos(), close);
    for (const char* name : {"RadioGroup1", "RadioGroup2", "GroupBox1", "epEfTrBtn1",
                             "epFocusButton3", "epFocusButton1"}) {
        QWidget* widget = child<QWidget>(window, name);
        QVERIFY2(QRect(QPoint(), size).contains(widget->geometry()), name);
    }
}

void PlanningWindowsTest::musicSettings() {
    ConfigWindow window(module(), context());
    window.show();
    QCOMPARE(window.height(), 136);
    auto* toggle = child<QAbstractButton>(window, "RxSwitch1");
    auto* tunes = child<QComboBox>(window, "FlatComboBox1");
    QVERIFY2(!toggle->isChecked(), "nothing plays, the switch is off");
    QCOMPARE(tunes->currentIndex(), -1);
    QCOMPARE(tunes->count(), 6);
    QVERIFY(m_music.isEmpty());
    toggle->click();
    QCOMPARE(m_music, QStringList({"on 乐曲01.mid"}));
    toggle->click();
    tunes->setCurrentIndex(tunes->findText("乐曲03"));
    QCOMPARE(m_music.last(), QString("off 乐曲03.mid"));
    toggle->click();
    QCOMPARE(m_music.last(), QString("on 乐曲03.mid"));
    window.close();
    // Opened again while the tune plays, the window shows it.
    ConfigWindow again(module(), context());
    again.show();
    QVERIFY(child<QAbstractButton>(again, "RxSwitch1")->isChecked());
    QCOMPARE(child<QComboBox>(again, "FlatComboBox1")->currentText(), QString("乐曲03"));
    child<QAbstractButton>(again, "RxSwitch1")->click();
    QCOMPARE(m_music.last(), QString("off 乐曲03.mid"));
    again.close();
    ConfigWindow third(module(), context());
    third.show();
    QVERIFY(!child<QAbstractButton>(third, "RxSwitch1")->isChecked());
    QCOMPARE(child<QComboBox>(third, "FlatComboBox1")->currentIndex(), -1);
    third.close();
    QCOMPARE(QString::fromStdString(*module().db().scalarText("select time from tab_tx1")),
             QString("1.5"));
}

void PlanningWindowsTest::lookAndReadingSpeedChosenByKeys() {
    const auto stored = [this](const char* name) {
        const std::string sql =
            std::string("select value from tab_setting where name = '") + name + "'";
        return QString::fromStdString(module().db().scalarText(sql).value_or("<none>"));
    };
    const auto windowColour = [] { return QApplication::palette().color(QPalette::Window); };
    const auto bankProblems = [this] {
        QStringList problems;
        for (const auto& problem : bank::checkBank(module().db()))
            problems << QString::fromStdString(problem.describe());
        return problems;
    };
    const QStringList problemsBefore = bankProblems();
    const ui::Tones& dark = ui::tones(ui::Scheme::Dark);
    const ui::Tones& light = ui::tones(ui::Scheme::Light);
    // The desktop asks for the dark look.
    ui::setDesktopReader([] { return ui::DesktopSignals{1u, "", ""}; });
    const auto lookFollowed = planning::ui::followChosenLook(module());
    {
        ConfigWindow window(module(), context());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* look = child<QComboBox>(window, "LookCombo");
        auto* speed = child<QSpinBox>(window, "SpeechSpeed");
        QCOMPARE(look->accessibleName(), QString("外观"));
        QCOMPARE(speed->accessibleName(), QString("朗读速度"));
        QCOMPARE(look->currentText(), QString("浅色"));
        QCOMPARE(speed->value(), 0);
        QVERIFY(window.styleSheet().contains("rgb(193, 209, 227)"));

        // Tab from the tune list reaches the look, then the speed.
        child<QWidget>(window, "FlatComboBox1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), look);
        QTest::keyClick(look, Qt::Key_Down);
        QCOMPARE(look->currentText(), QString("深色"));
        QCOMPARE(stored("LookChoice"), QString("dark"));
        QCOMPARE(ui::look::scheme(), ui::Scheme::Dark);
        QCOMPARE(windowColour(), ui::look::toQColor(dark.window));
        // The open window takes the look at once: its sheet is in the dark colours.
        QVERIFY2(!window.styleSheet().contains("rgb(193, 209, 227)"),
                 qPrintable(window.styleSheet()));

        QTest::keyClick(look, Qt::Key_Down);
        QCOMPARE(look->currentText(), QString("跟随系统"));
        QCOMPARE(stored("LookChoice"), QString("system"));
        QCOMPARE(ui::look::scheme(), ui::Scheme::Dark);

        QTest::keyClick(look, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), speed);
        QTest::keyClick(speed, Qt::Key_Up);
        QTest::keyClick(speed, Qt::Key_Up);
        QCOMPARE(stored("SpeechRate"), QString("2"));
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(speed, Qt::Key_Down);
        QCOMPARE(stored("SpeechRate"), QString("-5"));
        QTest::keyClick(speed, Qt::Key_Up);
        window.close();
    }
    // Next start on a light desktop: following it gives the light look again.
    ui::setDesktopReader([] { return ui::DesktopSignals{2u, "", ""}; });
    planning::ui::applyChosenLook(module());
    QCOMPARE(ui::look::scheme(), ui::Scheme::Light);
    QCOMPARE(windowColour(), ui::look::toQColor(light.window));
    ConfigWindow again(module(), context());
    again.show();
    QCOMPARE(child<QComboBox>(again, "LookCombo")->currentText(), QString("跟随系统"));
    QCOMPARE(child<QSpinBox>(again, "SpeechSpeed")->value(), -4);
    QVERIFY(again.styleSheet().contains("rgb(193, 209, 227)"));
    again.close();
    // A desktop that says nothing leaves the light look.
    ui::setDesktopReader([] { return ui::DesktopSignals{}; });
    planning::ui::applyChosenLook(module());
    QCOMPARE(ui::look::scheme(), ui::Scheme::Light);
    ui::setDesktopReader({});

    // The choices leave the bank as the check found it (this small bank lacks the demo's
    // reserved rows from the start).
    QCOMPARE(bankProblems(), problemsBefore);
}

void PlanningWindowsTest::lookChosenFromAnOpenWindowReachesIt() {
    const auto lookFollowed = planning::ui::followChosenLook(module());
    const std::size_t problemsBefore = bank::checkBank(module().db()).size();
    LogWindow log(module(), context());
    log.show();
    auto* grid = child<QWidget>(log, "DBGrid1");
    const QString lightSheet = grid->styleSheet();
    QString opened;
    testing::onNextModal([&](QWidget& settings) {
        opened = settings.objectName();
        testing::choose(settings, "LookCombo", "深色");
        testing::click(settings, "epFocusButton3");
    });
    testing::click(log, "SpeedButton1");
    QCOMPARE(opened, QString("TFrmConfig"));
    // The log window, open all along, now shows the dark look.
    QCOMPARE(ui::look::scheme(), ui::Scheme::Dark);
    QCOMPARE(grid->styleSheet(), ui::look::themedSheet(lightSheet, ui::Scheme::Dark));
    QVERIFY(grid->styleSheet() != lightSheet);
    QCOMPARE(module().settings().text(store::Setting::LookChoice), std::string("dark"));
    QCOMPARE(QString::fromStdString(*module().db().scalarText(
                 "select value from tab_setting where name = 'LookChoice'")),
             QString("dark"));
    // Opened again, the settings window shows the choice.
    QString shown;
    testing::onNextModal(
        [&](QWidget& settings) { shown = child<QComboBox>(settings, "LookCombo")->currentText(); });
    testing::click(log, "SpeedButton1");
    QCOMPARE(shown, QString("深色"));
    log.close();
    QCOMPARE(bank::checkBank(module().db()).size(), problemsBefore);
}

void PlanningWindowsTest::answerTimesSavedAndReloaded() {
    m_bank->exec("insert into tab_tx2 (A1, B1, time) values (66, ' 多选 ', 2.0), (71, '简答', 5)");
    context().paperKind = 2;
    {
        ConfigWindow window(module(), context(), nullptr, SettingsMode::AnswerTimes);
        window.show();
        QCOMPARE(window.height(), 206);
        const auto& fields = window.timeFields();
        QCOMPARE(fields.size(), size_t(3));
        QCOMPARE(fields[1]->objectName(), QString("Currencyedit2"));
        QCOMPARE(fields[1]->property("tag").toInt(), 66);
        auto* field = child<QDoubleSpinBox>(window, "Currencyedit1");
        field->selectAll();
        QTest::keyClicks(field, "2.5");
        auto* other = child<QDoubleSpinBox>(window, "Currencyedit3");
        other->selectAll();
        QTest::keyClicks(other, "0.7");
        window.close();
    }
    store::Database& db = module().db();
    QCOMPARE(QString::fromStdString(*db.scalarText("select group_concat(time, ' ') from tab_tx2")),
             QString("2.5 2.0 0.7"));
    // What the window's owner reads back once it has closed.
    QCOMPARE(module().answerTimes(2).typeCodes, (std::vector<int>{61, 66, 71}));
    QCOMPARE(module().answerTimes(2).intervals, (std::vector<int>{1500, 1200, 420}));
    QCOMPARE(QString::fromStdString(*db.scalarText("select time from tab_tx1")), QString("1.5"));

    ConfigWindow again(module(), context(), nullptr, SettingsMode::AnswerTimes);
    again.show();
    QCOMPARE(child<QDoubleSpinBox>(again, "Currencyedit1")->text(), QString("2.5"));
    QCOMPARE(child<QDoubleSpinBox>(again, "Currencyedit3")->value(), 0.7);
}

void PlanningWindowsTest::answerTimesListShowsItsLastRowWhole() {
    // Ten types, as a paper kind of the demo bank lists them.
    m_bank->exec("delete from tab_tx2");
    m_bank->exec("insert into tab_tx2 (A1, B1, time) values (61, '单选', 1), (66, '多选', 1.5),"
                 "(71, '简答', 8), (72, '计算', 8), (73, '论述', 10), (74, '名词解释', 3),"
                 "(11, '辨析', 1), (14, '简述', 3), (70, '案例分析', 15), (64, '专题论述', 20)");
    context().paperKind = 2;
    ConfigWindow window(module(), context(), nullptr, SettingsMode::AnswerTimes);
    window.show();
    QCOMPARE(window.timeFields().size(), size_t(10));
    auto* list = child<QScrollArea>(window, "ScrollBox1");
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QWidget* rows = list->widget();
    // Every row's name, field and unit lie wholly inside the list and are tall enough for
    // their text.
    for (QWidget* part : rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect box = part->geometry();
        QVERIFY2(rows->rect().contains(box),
                 qPrintable(part->objectName() + " " + QString::number(box.bottom())));
        if (auto* label = qobject_cast<QLabel*>(part))
            QVERIFY2(box.height() >= label->sizeHint().height(), qPrintable(label->text()));
    }
    const QWidget* last = window.timeFields().back();
    const QRect shown(last->mapTo(list->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(list->viewport()->rect().contains(shown));
}

void PlanningWindowsTest::answerTimesStayWithinLimits() {
    ConfigWindow window(module(), context(), nullptr, SettingsMode::AnswerTimes);
    window.show();
    auto* field = child<QDoubleSpinBox>(window, "Currencyedit1");
    QCOMPARE(field->decimals(), 1);
    QCOMPARE(field->minimum(), 0.1);
    QCOMPARE(field->maximum(), 30.0);
    field->selectAll();
    QTest::keyClicks(field, "45");
    field->interpretText();
    QVERIFY(field->value() <= 30.0);
    field->selectAll();
    QTest::keyClicks(field, "1.55");
    QCOMPARE(field->text(), QString("1.5"));
    field->selectAll();
    QTest::keyClicks(field, "abc");
    field->interpretText();
    QVERIFY(field->value() >= 0.1);
}

void PlanningWindowsTest::demoBankManagementCommands() {
    // Every command of the menu's study-management column on a copy of the shipped bank.
    QTemporaryDir folder;
    const QString bank = folder.filePath("bank.sqlite");
    QVERIFY(QFile::copy(TESSARO_TEST_SHARE_DIR "/data/bank.sqlite", bank));
    store::DataModule demo(bank.toStdString());
    QVERIFY(demo.Connected());
    app::MainWindow main(demo, store::location::findAppDir(), app::standardCommands(),
                         app::standardPaperGenerator());
    main.show();
    for (const char* command : {"szjh", "rz", "tj", "sztime", "music"}) {
        QString opened;
        whenModal([&](QWidget& modal) {
            opened = modal.objectName();
            for (QAbstractButton* button : modal.findChildren<QAbstractButton*>()) {
                const QString name = button->objectName();
                if (name.startsWith("RadioGroup1Item") || name == "CheckBox1")
                    button->click();
            }
            modal.close();
        });
        main.ShockwaveFlash1FSCommand(command);
        QVERIFY2(!opened.isEmpty(), command);
    }
    QVERIFY(m_messages.isEmpty());
}

void PlanningWindowsTest::settingsButtonsOpenMusicSettings_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("log") << "TFrmRz"
                         << "SpeedButton1";
    QTest::newRow("charts") << "Tfrmchart"
                            << "epEfTrBtn1";
    QTest::newRow("navigator") << "TFrmkmmc"
                               << "SpeedButton4";
}

void PlanningWindowsTest::settingsButtonsOpenMusicSettings() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    std::unique_ptr<QDialog> owner;
    if (window == "TFrmRz")
        owner = std::make_unique<LogWindow>(module(), context());
    else if (window == "TFrmkmmc")
        owner = std::make_unique<practice::ui::NavigatorWindow>(module(), context());
    else
        owner = std::make_unique<ChartWindow>(module(), context());
    owner->show();
    QString opened;
    int height = 0;
    std::optional<SettingsMode> mode;
    whenModal([&](QWidget& modal) {
        opened = modal.objectName();
        height = modal.height();
        if (auto* settings = qobject_cast<ConfigWindow*>(&modal))
            mode = settings->mode();
        QCOMPARE(modal.parentWidget(), owner.get());
        modal.close();
    });
    child<QAbstractButton>(*owner, button.toLatin1())->click();
    QCOMPARE(opened, QString("TFrmConfig"));
    QCOMPARE(height, 136);
    QVERIFY(mode == SettingsMode::Music);
}

void PlanningWindowsTest::chartDataAsATable() {
    // "数据" shows the chart's figures as a table, following the kind chosen; "图形" the picture.
    addChapters();
    ChartWindow window(module(), context());
    window.show();
    auto* pages = child<QStackedWidget>(window, "Notebook1");
    auto* data = child<QPushButton>(window, "btnData");
    auto* table = child<QTableWidget>(window, "DataTable");
    data->click();
    QCOMPARE(pages->currentWidget(), table);
    QCOMPARE(data->text(), QString("图形"));
    QCOMPARE(table->accessibleName(), QString("频度数据"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("已做题次"));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QString("第一节"));
    child<QRadioButton>(window, "RadioGroup1Item2")->click();
    QCOMPARE(pages->currentWidget(), table);
    QCOMPARE(table->accessibleName(), QString("进度数据"));
    QCOMPARE(table->rowCount(), 2); // no progress where a chapter has no questions
    QCOMPARE(table->item(1, 1)->text(), QString("100%"));
    data->click();
    QCOMPARE(pages->currentIndex(), 2);
    QCOMPARE(data->text(), QString("数据"));
}

QTEST_MAIN(PlanningWindowsTest)
#include "PlanningWindowsTest.moc"
