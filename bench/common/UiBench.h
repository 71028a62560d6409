#pragma once

// What every benchmark of windows shares: an offscreen application with the program's look and
// the shipped assets, and its bank built before the first measurement.
#include "ui/AppContext.h"
#include "ui/Look.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace tessaro::bench {

/// The context the benchmarks hand their windows, as the main window would: the shipped assets,
/// the "1024" layout, paper kind 1.
inline ui::AppContext& context() {
    static ui::AppContext shared;
    return shared;
}

/// Runs the registered benchmarks offscreen; prepare runs first (building the bank), so that its
/// cost stays out of the figures.
template <typename Prepare>
int runUiBenchmarks(int argc, char** argv, const char* shareDir, Prepare prepare) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::look::apply(app);
    context().assetFolder = shareDir;
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/// The figure of opening a window: each round makes it (make may load it, too), shows it and
/// lets it draw; closing it stays out of the figure.
template <typename Make> void measureShowing(benchmark::State& state, Make make) {
    for (auto _ : state) {
        auto window = make();
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window->close();
        state.ResumeTiming();
    }
}

} // namespace tessaro::bench
