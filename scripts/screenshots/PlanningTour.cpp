// Gives a copy of a bank six weeks of study through the data module's counters, then opens the
// study plan, the study log, each statistics chart (with and without depth) and both settings
// modes, saving a picture of the whole screen at each stage.
//   tessaro-planning-screenshots BANK OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "app/core/ShellRules.h"
#include "planning/ui/ChartWindow.h"
#include "planning/ui/ConfigWindow.h"
#include "planning/ui/LogWindow.h"
#include "planning/ui/PlanWindow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/Durations.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace {

using namespace tessaro;
using namespace tessaro::screenshots;

/// Six weeks of answers to random questions, counted as the practice windows count them.
void study(store::DataModule& module) {
    std::vector<std::pair<std::string, std::string>> questions;
    auto list = module.db().prepare("select A1, A10, A2 from tab_answ order by A1");
    std::vector<std::string> keys;
    while (list.step()) {
        questions.emplace_back(list.text(0), list.text(1));
        keys.push_back(list.text(2));
    }
    if (questions.empty())
        return;
    std::mt19937 random(20260520);
    std::set<std::string> everAnswered;
    std::map<std::string, bool> lastWrong;
    const auto start = store::Clock::current().now() - std::chrono::hours(24 * 42);
    for (int day = 0; day < 42; ++day) {
        if (day % 7 == 5)
            continue; // a day off each week leaves a gap in the log
        store::ManualClock clock(start + std::chrono::hours(24 * day));
        store::ScopedClock scope(clock);
        std::set<std::string> today;
        const int answers = 15 + static_cast<int>(random() % 40);
        store::Transaction transaction(module.db());
        for (int i = 0; i < answers; ++i) {
            const auto& [id, chapter] = questions[random() % questions.size()];
            const bool wrong = random() % 100 < 22;
            const bool first = everAnswered.insert(id).second;
            const bool firstToday = today.insert(id).second;
            const bool previouslyWrong = first || lastWrong[id];
            module.LogAnswer(firstToday ? 2 : 1, wrong ? 2 : 1, previouslyWrong ? 2 : 1);
            module.CountChapterAnswer(chapter, first ? 2 : 1, wrong ? 2 : 1);
            lastWrong[id] = wrong;
        }
        module.AddStudyTime(store::formatStopwatch(answers * 55 + random() % 600));
        transaction.commit();
    }
    auto plan = module.db().prepare("update tab_plan set PlanMark = 0, PlanAmount = 40, "
                                    "PlanTime = 60, ExamDate = ?1");
    plan.bind(1, store::isoDate(store::Clock::current().now() + std::chrono::hours(24 * 45)));
    plan.run();
}

template <typename Window> void tour(Window& window, std::function<void(Window&)> steps) {
    QTimer::singleShot(0, [&window, steps] {
        settle(800);
        steps(window);
        window.close();
    });
    window.exec();
}

void chartTour(planning::ui::ChartWindow& window) {
    const std::pair<const char*, const char*> kinds[] = {{"RadioGroup1Item1", "chart-frequency"},
                                                         {"RadioGroup1Item0", "chart-distribution"},
                                                         {"RadioGroup1Item2", "chart-progress"}};
    for (const auto& [item, name] : kinds) {
        press(window, item);
        settle(400);
        shoot(QString(name) + "-depth");
        press(window, "CheckBox1");
        settle(400);
        shoot(QString(name) + "-flat");
    }
}

} // namespace

int main(int argc, char** argv) {
    return runTour(argc, argv, "BANK OUTPUT-FOLDER SUFFIX", [&](store::DataModule& module) {
        study(module);

        planning::ui::PlanWindow plan(module);
        tour<planning::ui::PlanWindow>(plan, [](auto&) { shoot("plan"); });
        planning::ui::LogWindow log(module, tourContext());
        tour<planning::ui::LogWindow>(log, [](auto&) { shoot("log"); });
        planning::ui::ChartWindow charts(module, tourContext());
        tour<planning::ui::ChartWindow>(charts, chartTour);
        planning::ui::ConfigWindow music(module, tourContext(), nullptr,
                                         planning::ui::SettingsMode::Music);
        tour<planning::ui::ConfigWindow>(music, [](auto&) { shoot("settings-music"); });
        planning::ui::ConfigWindow times(module, tourContext(), nullptr,
                                         planning::ui::SettingsMode::AnswerTimes);
        // Arranged as the menu's "sztime" arranges it.
        for (const char* name : {"Label1", "Label5", "RxSwitch1", "FlatComboBox1"})
            times.findChild<QWidget*>(name)->hide();
        times.findChild<QWidget*>("Label4")->move(8, 4);
        auto* list = times.findChild<QWidget*>("ScrollBox1");
        list->setGeometry(list->x(), 22, list->width(), 110);
        times.findChild<QWidget*>("epFocusButton3")->move(280, 137);
        tour<planning::ui::ConfigWindow>(times, [](auto&) { shoot("settings-times"); });

        // The progress chart at night.
        tessaro::ui::look::setScheme(*qApp, tessaro::ui::Scheme::Dark);
        planning::ui::ChartWindow night(module, tourContext());
        tour<planning::ui::ChartWindow>(night, [](planning::ui::ChartWindow& window) {
            press(window, "RadioGroup1Item2");
            settle(400);
            shoot("chart-progress-dark");
        });
        tessaro::ui::look::setScheme(*qApp, tessaro::ui::Scheme::Light);
    });
}
