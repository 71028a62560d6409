#pragma once

// What every benchmark of windows shares: an offscreen application with the program's look and
// the shipped assets, and its bank built before the first measurement.
#include "store/SharedValues.h"
#include "ui/Look.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace tessaro::bench {

/// Runs the registered benchmarks offscreen; prepare runs first (building the bank, setting
/// shared values), so that its cost stays out of the figures.
template <typename Prepare>
int runUiBenchmarks(int argc, char** argv, const char* shareDir, Prepare prepare) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::look::apply(app);
    store::shared().AppDir = shareDir;
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tessaro::bench
