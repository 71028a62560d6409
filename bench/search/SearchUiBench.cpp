// The search window on the 50,000- and 200,000-question banks, offscreen: three characters
// entered until the results are painted, beside the search engine alone and the plain reference
// dialog, each timed in the same round.
#include "GeneratedBanks.h"
#include "SearchRuns.h"
#include "common/UiBench.h"
#include "search/SearchSession.h"
#include "search/ui/SearchWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

store::DataModule& searchModule(int questions) {
    return bench::openCopy(questions, "search");
}

void BM_SearchUntilPainted(benchmark::State& state) {
    store::DataModule& module = searchModule(static_cast<int>(state.range(0)));
    const auto runs = bench::runsOf(module.db(), 3);
    if (runs.size() < 2) {
        state.SkipWithError("no runs to look for");
        return;
    }
    search::ui::SearchWindow window(module, bench::context());
    bench::showPainted(window);
    auto* edit = window.findChild<QLineEdit*>("edSearch");
    search::SearchSession engine(module);
    bench::BesideReference figures;
    double engineMicros = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& words = runs[i++ % runs.size()];
        const auto start = bench::BesideReference::Clock::now();
        edit->setText(QString::fromStdString(words));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QApplication::processEvents();
        figures.add(start, bench::BesideReference::Clock::now());
        const auto alone = bench::BesideReference::Clock::now();
        engine.find(words);
        engineMicros +=
            std::chrono::duration<double, std::micro>(bench::BesideReference::Clock::now() - alone)
                .count();
    }
    figures.report(state, "window");
    state.counters["engine_us"] =
        benchmark::Counter(engineMicros, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchUntilPainted)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runUiBenchmarks(argc, argv, TESSARO_BENCH_SHARE_DIR, [] {
        // The index is built once per bank, outside the figures.
        for (int questions : bench::kBankSizes)
            search::ui::SearchWindow window(searchModule(questions), bench::context());
    });
}
