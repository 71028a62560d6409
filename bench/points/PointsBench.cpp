// The knowledge-point rules on the synthetic banks of 50,000 and 200,000 questions (10,000 and
// 40,000 points): the whole catalogue, a section of 500 articles, the question list of the
// busiest point and the related points of a question.
#include "PointsBenchBank.h"
#include "points/PointBrowser.h"
#include "points/RelatedPoints.h"
#include "practice/PracticeSession.h"

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void bothSizes(benchmark::internal::Benchmark* b) {
    for (int size : bench::kBankSizes)
        b->Arg(size);
}

store::DataModule& moduleOf(const benchmark::State& state) {
    return bench::pointsModule(static_cast<int>(state.range(0)));
}

void BM_LoadCatalogue(benchmark::State& state) {
    store::DataModule& module = moduleOf(state);
    for (auto _ : state) {
        points::PointBrowser browser(module);
        browser.LoadCatalogue();
        benchmark::DoNotOptimize(browser.entries().size());
    }
    state.counters["entries"] =
        static_cast<double>(module.db().scalarInt("select count(*) from tab_fgmc").value_or(0));
}
BENCHMARK(BM_LoadCatalogue)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

void BM_OpenSectionOf500(benchmark::State& state) {
    points::PointBrowser browser(moduleOf(state));
    browser.LoadCatalogue();
    const auto& names = browser.names();
    const auto row = std::find(names.begin(), names.end(), "五百条的节") - names.begin();
    for (auto _ : state) {
        browser.setCurrent(static_cast<int>(row));
        benchmark::DoNotOptimize(browser.openEntry());
        benchmark::DoNotOptimize(browser.articleLabels());
        benchmark::DoNotOptimize(browser.articleText());
        browser.returnToCatalogue();
    }
    state.counters["articles"] = 500;
}
BENCHMARK(BM_OpenSectionOf500)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

void BM_PointQuestionList(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const auto query = practice::questionListForPoint(bench::busiestPoint(size));
    int listed = 0;
    for (auto _ : state) {
        practice::PracticeSession session(moduleOf(state), practice::PracticeOptions::point(), 1,
                                          {});
        benchmark::DoNotOptimize(session.LoadQuestionList(query));
        listed = session.listSize();
    }
    state.counters["questions"] = listed;
}
BENCHMARK(BM_PointQuestionList)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

void BM_RelatedPoints(benchmark::State& state) {
    const std::string question = bench::questionWithThreePoints(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        points::RelatedPoints related(moduleOf(state));
        benchmark::DoNotOptimize(related.LoadPoints(question));
        benchmark::DoNotOptimize(related.text());
    }
}
BENCHMARK(BM_RelatedPoints)->Apply(bothSizes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
