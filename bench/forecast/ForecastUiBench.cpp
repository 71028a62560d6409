// The home menu's refresh after a window closes and the forecast window, on 50,000 and 200,000
// questions with a year of answers, each timed in turns with a plain dialog of 50 rows shown
// and drawn (counters <window>_us, dialog_us and ratio).
#include "GeneratedBanks.h"
#include "SideBySide.h"
#include "UiBench.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "forecast/ui/ForecastWindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace tessaro;

namespace {

/// A copy of the bench bank in which the learner answered about 60 % of the questions over the
/// last year, seven in ten of them right, opened once per run.
store::DataModule& historyBank(int questions) {
    static std::map<int, std::unique_ptr<store::DataModule>> modules;
    auto& module = modules[questions];
    if (!module) {
        const auto path = bench::bankCopy(questions, "forecast-ui", [](store::DataModule& bank) {
            bank.db().exec(
                "update tab_answ set E3 = 1 + abs(random()) % 3, "
                "E1 = date('now', '-' || (abs(random()) % 365) || ' days') "
                "where abs(random()) % 10 < 6;"
                "update tab_answ set E2 = case when abs(random()) % 10 < 7 then A2 else 'Z' end, "
                "E4 = case when abs(random()) % 10 < 7 then 0 else -3 end where E3 > 0;"
                "update tab_plan set LeastMark = 60;");
        });
        module = std::make_unique<store::DataModule>(path);
    }
    return *module;
}

/// The home menu on the bank, shown and drawn; "noop" is a command that opens nothing, so that
/// running it is the refresh the menu makes after every window.
std::unique_ptr<app::MainWindow> homeMenu(store::DataModule& module) {
    app::CommandTable commands;
    commands.add({"noop", {}, {}, {}, {}, {}, [](app::MainWindow&) {}});
    auto menu = std::make_unique<app::MainWindow>(module, bench::context().assetFolder, std::move(commands));
    menu->show();
    QApplication::processEvents();
    return menu;
}

void refreshAndDraw(app::MainWindow& menu) {
    menu.ShockwaveFlash1FSCommand("noop");
    QApplication::processEvents();
}

/// The refresh after a window that wrote nothing.
void BM_HomeRefreshNothingNew(benchmark::State& state) {
    store::DataModule& module = historyBank(static_cast<int>(state.range(0)));
    auto menu = homeMenu(module);
    bench::SideBySide side;
    for (auto _ : state)
        side.run([&] { refreshAndDraw(*menu); }, bench::showPlainDialog);
    side.report(state, "home", "dialog");
}
BENCHMARK(BM_HomeRefreshNothingNew)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// The refresh after a window that recorded an answer (made before the timed part).
void BM_HomeRefreshAfterAnAnswer(benchmark::State& state) {
    store::DataModule& module = historyBank(static_cast<int>(state.range(0)));
    auto menu = homeMenu(module);
    bench::SideBySide side;
    for (auto _ : state) {
        state.PauseTiming();
        module.db().exec("update tab_answ set E3 = E3 + 1 where rowid = 1");
        state.ResumeTiming();
        side.run([&] { refreshAndDraw(*menu); }, bench::showPlainDialog);
    }
    side.report(state, "home", "dialog");
}
BENCHMARK(BM_HomeRefreshAfterAnAnswer)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// The forecast window opened from the home menu (the history already read for the menu).
void BM_ForecastWindow(benchmark::State& state) {
    store::DataModule& module = historyBank(static_cast<int>(state.range(0)));
    auto menu = homeMenu(module);
    bench::SideBySide side;
    for (auto _ : state)
        side.run(
            [&] {
                forecast::ui::ForecastWindow window(module, bench::context());
                window.show();
                QApplication::processEvents();
                window.close();
            },
            bench::showPlainDialog);
    side.report(state, "forecast", "dialog");
}
BENCHMARK(BM_ForecastWindow)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runUiBenchmarks(argc, argv, TESSARO_BENCH_SHARE_DIR, [] {
        for (const int questions : bench::kBankSizes)
            historyBank(questions);
    });
}
