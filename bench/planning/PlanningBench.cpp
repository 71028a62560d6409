// The planning rules on a bank of 3,000 charted chapters and three years of log.
#include "PlanningBenchBank.h"
#include "planning/ChartSeries.h"
#include "planning/LogSummary.h"
#include "store/StudyLogStore.h"
#include "store/SyllabusStore.h"

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void BM_ReadLogOfThreeYears(benchmark::State& state) {
    store::StudyLogStore log(bench::planningModule());
    for (auto _ : state) {
        auto days = log.daysNewestFirst();
        auto summary = planning::summarize(log.totals());
        benchmark::DoNotOptimize(days.data());
        benchmark::DoNotOptimize(summary.rate.data());
    }
}
BENCHMARK(BM_ReadLogOfThreeYears)->Unit(benchmark::kMillisecond);

void BM_ChartSeriesOf3000Chapters(benchmark::State& state) {
    store::SyllabusStore syllabus(bench::planningModule());
    for (auto _ : state) {
        auto series = planning::chartSeries(syllabus.chartChapters());
        benchmark::DoNotOptimize(series.progress.data());
        benchmark::DoNotOptimize(syllabus.chartQuestions());
    }
}
BENCHMARK(BM_ChartSeriesOf3000Chapters)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
