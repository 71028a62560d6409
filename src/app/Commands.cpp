#include "AboutWindow.h"
#include "CommandTable.h"
#include "MainWindow.h"
#include "exam/ui/ExamRun.h"
#include "exam/ui/ExamSettingsWindow.h"
#include "exam/ui/RecordsWindow.h"
#include "forecast/ui/ForecastWindow.h"
#include "import/ui/ImportWindow.h"
#include "planning/ui/ChartWindow.h"
#include "planning/ui/ConfigWindow.h"
#include "planning/ui/LogWindow.h"
#include "planning/ui/PlanWindow.h"
#include "points/ui/PointBrowserWindow.h"
#include "practice/ui/BookmarkRun.h"
#include "practice/ui/NavigatorWindow.h"
#include "practice/ui/ReviewRun.h"
#include "search/ui/SearchWindow.h"
#include "ui/AssetPictures.h"
#include "ui/PageWindow.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QDialog>
#include <QUrl>

namespace tessaro::app {

namespace {

// The windows of the menu, each handed the main window's data module and context. A window
// joins the program by filling in its opener here.
const WindowOpener knowledgeBrowser = [](QWidget* owner) -> QDialog* { // TfrmLawsFaGui
    auto* main = dynamic_cast<MainWindow*>(owner);
    return main ? new points::ui::PointBrowserWindow(main->dataModule(), main->context(), owner)
                : nullptr;
};
/// The navigator over one subject.
WindowOpener navigatorOf(int subject) { // TFrmkmmc
    return [subject](QWidget* owner) -> QDialog* {
        auto* main = dynamic_cast<MainWindow*>(owner);
        return main ? new practice::ui::NavigatorWindow(main->dataModule(), main->context(), owner,
                                                        subject)
                    : nullptr;
    };
}
/// A window over the main window's data module alone.
template <typename Window> WindowOpener withModule() {
    return [](QWidget* owner) -> QDialog* {
        auto* main = dynamic_cast<MainWindow*>(owner);
        return main ? new Window(main->dataModule(), owner) : nullptr;
    };
}
/// A window over the main window's data module and context.
template <typename Window> WindowOpener withContext() {
    return [](QWidget* owner) -> QDialog* {
        auto* main = dynamic_cast<MainWindow*>(owner);
        return main ? new Window(main->dataModule(), main->context(), owner) : nullptr;
    };
}
const WindowOpener studyPlan = withModule<planning::ui::PlanWindow>(); // TFrmplan
const WindowOpener examSettings = [](QWidget* owner) -> QDialog* {     // TFrmEset
    auto* main = dynamic_cast<MainWindow*>(owner);
    return main ? new exam::ui::ExamSettingsWindow(main->dataModule(), main->context().paperKind,
                                                   owner)
                : nullptr;
};
const WindowOpener studyLog = withContext<planning::ui::LogWindow>();      // TFrmRz
const WindowOpener charts = withContext<planning::ui::ChartWindow>();      // Tfrmchart
const WindowOpener bankUpgrade = withModule<upgrade::ui::UpgradeWindow>(); // Tfrmstxz
/// The settings window in one of its modes.
WindowOpener settingsIn(planning::ui::SettingsMode mode) { // TFrmConfig
    return [mode](QWidget* owner) -> QDialog* {
        auto* main = dynamic_cast<MainWindow*>(owner);
        return main ? new planning::ui::ConfigWindow(main->dataModule(), main->context(), owner,
                                                     mode)
                    : nullptr;
    };
}
const WindowOpener examRecords = withContext<exam::ui::RecordsWindow>();   // TFrmCheck
const WindowOpener forecast = withContext<forecast::ui::ForecastWindow>(); // TFrmForecast
const WindowOpener search = withContext<search::ui::SearchWindow>();       // TFrmSearch
const WindowOpener about = [](QWidget* owner) -> QDialog* {
    auto* main = dynamic_cast<MainWindow*>(owner);
    return main ? new AboutWindow(main->context().assetFolder, owner) : nullptr;
};
const WindowOpener importQuestions = [](QWidget* owner) -> QDialog* { // TFrmImport
    auto* main = dynamic_cast<MainWindow*>(owner);
    return main ? new importing::ui::ImportWindow(main->dataModule(), {}, owner) : nullptr;
};

Command window(const QString& name, const QString& windowName, BusyCursor cursor,
               const WindowOpener& open, std::function<void()> before = {}) {
    Command command;
    command.name = name;
    command.windowName = windowName;
    command.cursor = cursor;
    command.open = open;
    command.before = std::move(before);
    return command;
}

Command action(const QString& name, std::function<void(MainWindow&)> run,
               const QString& windowName = {}) {
    Command command;
    command.name = name;
    command.windowName = windowName;
    command.action = std::move(run);
    return command;
}

void openPage(MainWindow& main, const QString& relative) {
    // Shown in a window of our own: the pages open the same on every desktop, whether or not
    // it has a handler for HTML files, and a missing page says so.
    ui::showPage(&main, main.context().assetFolder, relative);
}

/// The settings window in answer-time mode shows only the list of answer times.
void arrangeForAnswerTimes(QDialog& dialog) {
    for (const char* name : {"Label1", "Label5", "RxSwitch1", "FlatComboBox1"}) {
        if (auto* widget = dialog.findChild<QWidget*>(name))
            widget->hide();
    }
    if (auto* label = dialog.findChild<QWidget*>("Label4"))
        label->move(label->x(), 4);
    if (auto* list = dialog.findChild<QWidget*>("ScrollBox1"))
        list->setGeometry(list->x(), 22, list->width(), 110);
    if (auto* close = dialog.findChild<QWidget*>("epFocusButton3"))
        close->move(280, 137);
}

} // namespace

PaperGenerator standardPaperGenerator() {
    return [](QWidget* owner, int kind) {
        if (auto* main = dynamic_cast<MainWindow*>(owner))
            exam::ui::SitPaper(owner, main->dataModule(), main->context(), kind);
    };
}

CommandTable standardCommands() {
    using enum BusyCursor;
    CommandTable table;
    table.add(window("ksdg", "TfrmLawsFaGui", UntilClosed, knowledgeBrowser));
    table.add(window("zsd", "TfrmLawsFaGui", UntilClosed, knowledgeBrowser));
    table.add(window("lx", "TFrmkmmc", UntilClosed, navigatorOf(1)));
    for (int subject = 2; subject <= 5; ++subject)
        table.add(
            window(QString("lx%1").arg(subject), "TFrmkmmc", UntilClosed, navigatorOf(subject)));
    table.add(action(
        "jrfx",
        [](MainWindow& main) {
            practice::ui::startDueReview(&main, main.dataModule(), main.context());
        },
        "TFrmLxxt"));
    table.add(action(
        "sc",
        [](MainWindow& main) {
            practice::ui::startBookmarkRun(&main, main.dataModule(), main.context());
        },
        "TFrmLxxt"));
    table.add(window("szjh", "TFrmplan", UntilClosed, studyPlan));
    table.add(window("szks", "TFrmEset", UntilClosed, examSettings));
    table.add(window("rz", "TFrmRz", UntilCreated, studyLog));
    table.add(window("tj", "Tfrmchart", UntilClosed, charts));
    table.add(window("sj", "Tfrmstxz", None, bankUpgrade));
    table.add(window("drst", "TFrmImport", None, importQuestions));
    table.add(window("music", "TFrmConfig", None, settingsIn(planning::ui::SettingsMode::Music)));
    Command answerTimes =
        window("sztime", "TFrmConfig", None, settingsIn(planning::ui::SettingsMode::AnswerTimes));
    answerTimes.arrange = arrangeForAnswerTimes;
    table.add(answerTimes);
    table.add(action("fg", [](MainWindow& main) { openPage(main, "htm/法规汇编.htm"); }));
    table.add(action("lxfs",
                     [](MainWindow& main) { openPage(main, "htm/发行站及专业书店联系方式.htm"); }));
    table.add(action("help", [](MainWindow& main) { openPage(main, "htm/帮助.htm"); }));
    table.add(window("about", "TFrmAbout", None, about));
    table.add(window("ss", "TFrmSearch", None, search));
    table.add(action("quit", [](MainWindow& main) { main.exitCheck(); }));
    table.add(window("cj", "TFrmCheck", UntilClosed, examRecords));
    table.add(window("ksyc", "TFrmForecast", UntilClosed, forecast));
    table.add(action(
        "mnks", [](MainWindow& main) { main.mnks(1); }, "TFrmExam"));
    for (int kind = 2; kind <= 5; ++kind)
        table.add(action(
            QString("mnks%1").arg(kind), [kind](MainWindow& main) { main.mnks(kind); },
            "TFrmExam"));
    return table;
}

} // namespace tessaro::app
