// The planning windows offscreen: the chart window shown on 3,000 chapters (and its other two
// charts chosen), the log window shown with three years of days.
#include "PlanningBenchBank.h"
#include "common/UiBench.h"
#include "planning/ui/ChartWindow.h"
#include "planning/ui/LogWindow.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tessaro;

namespace {

/// The figure of a window shown and drawn in full; taking it down stays out of the figure.
template <typename Window> void measureDrawn(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<Window>(bench::planningModule(), bench::context());
        window->show();
        QApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ShowChartWindow3000Chapters(benchmark::State& state) {
    measureDrawn<planning::ui::ChartWindow>(state);
}
BENCHMARK(BM_ShowChartWindow3000Chapters)->Unit(benchmark::kMillisecond);

void BM_SwitchChartKinds3000Chapters(benchmark::State& state) {
    planning::ui::ChartWindow window(bench::planningModule(), bench::context());
    window.show();
    QApplication::processEvents();
    const char* items[] = {"RadioGroup1Item0", "RadioGroup1Item2", "RadioGroup1Item1"};
    int next = 0;
    for (auto _ : state) {
        window.findChild<QAbstractButton*>(items[next])->click();
        next = (next + 1) % 3;
        window.repaint();
    }
    window.close();
}
BENCHMARK(BM_SwitchChartKinds3000Chapters)->Unit(benchmark::kMillisecond);

void BM_ShowLogWindowThreeYears(benchmark::State& state) {
    measureDrawn<planning::ui::LogWindow>(state);
}
BENCHMARK(BM_ShowLogWindowThreeYears)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runUiBenchmarks(argc, argv, TESSARO_BENCH_SHARE_DIR,
                                  [] { bench::planningModule(); });
}
