// Costs of the score forecast on banks of real size with a learner's history behind them: the
// home menu's forecast (one pass over the bank, the kind to show and its forecast) and the
// forecast window's five kinds with chapter names, on 50,000 and 200,000 questions.
#include "SyntheticBank.h"
#include "app/core/HomeFacts.h"
#include "forecast/ExamForecast.h"
#include "store/AnswerHistoryStore.h"
#include "store/DataModule.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>

using namespace tessaro;

namespace {

/// A synthetic bank of the given size in which the learner answered about 60 % of the
/// questions over the last 120 days, seven in ten of them right. Built once per run.
store::DataModule& moduleOf(int questions) {
    static std::map<int, std::unique_ptr<store::DataModule>> modules;
    auto& module = modules[questions];
    if (module)
        return *module;
    const auto path = std::filesystem::temp_directory_path() /
                      ("tessaro-bench-forecast-" + std::to_string(questions) + ".sqlite");
    std::filesystem::remove(path);
    bank::SyntheticOptions options;
    options.questions = questions;
    options.chapterRows = 3000 * questions / 50000;
    options.points = 10000 * questions / 50000;
    bank::generateSyntheticBank(path, options);
    module = std::make_unique<store::DataModule>(path);
    // The history is written straight into the rows: the benchmark measures reading it.
    module->db().exec(
        "update tab_answ set E3 = 1 + abs(random()) % 3, "
        "E1 = date('now', '-' || (abs(random()) % 120) || ' days') where abs(random()) % 10 < 6;"
        "update tab_answ set E2 = case when abs(random()) % 10 < 7 then A2 else 'Z' end, "
        "E4 = case when abs(random()) % 10 < 7 then 0 else -3 end where E3 > 0;"
        "update tab_plan set LeastMark = 60;");
    // Into the bank file, as it is after the program closed, not left in the write-ahead log.
    module->db().exec("pragma wal_checkpoint(truncate)");
    return *module;
}

/// What the home menu does each time it comes back: the kind to show and its forecast.
void BM_HomeForecast(benchmark::State& state) {
    store::DataModule& module = moduleOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(app::homeForecast(module));
}
BENCHMARK(BM_HomeForecast)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// The forecast window: all five kinds, their weak chapters named.
void BM_ForecastWindowContents(benchmark::State& state) {
    store::DataModule& module = moduleOf(static_cast<int>(state.range(0)));
    double expected = 0;
    for (auto _ : state) {
        forecast::ExamForecast forecasts(module);
        for (int kind = 1; kind <= 5; ++kind) {
            forecast::KindForecast f = forecasts.forecast(kind);
            forecasts.nameChapters(f);
            expected += f.expected;
        }
    }
    benchmark::DoNotOptimize(expected);
}
BENCHMARK(BM_ForecastWindowContents)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// The pass over the bank alone, without summing the history.
void BM_ScanOnly(benchmark::State& state) {
    store::DataModule& module = moduleOf(static_cast<int>(state.range(0)));
    long long n = 0;
    for (auto _ : state)
        store::AnswerHistoryStore(module).visitQuestions(
            [&](const store::AnswerState& q) { n += q.type; });
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_ScanOnly)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
