// The knowledge-point rules on the 50,000-question bank with 10,000 points: the whole catalogue,
// a section of 500 articles, the question list of a point and the related points of a question.
#include "PointsBenchBank.h"
#include "points/PointBrowser.h"
#include "points/RelatedPoints.h"
#include "practice/PracticeSession.h"
#include "store/SharedValues.h"

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void BM_LoadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        points::PointBrowser browser(bench::pointsModule());
        browser.LoadCatalogue();
        benchmark::DoNotOptimize(browser.entries().size());
    }
    state.counters["entries"] = static_cast<double>(
        bench::pointsModule().db().scalarInt("select count(*) from tab_fgmc").value_or(0));
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_OpenSectionOf500(benchmark::State& state) {
    points::PointBrowser browser(bench::pointsModule());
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
BENCHMARK(BM_OpenSectionOf500)->Unit(benchmark::kMillisecond);

void BM_PointQuestionList(benchmark::State& state) {
    const auto query = practice::questionListForPoint(bench::busiestPoint());
    store::shared().QuestionListSql = query.sql;
    store::shared().QuestionListParams = query.params;
    int listed = 0;
    for (auto _ : state) {
        practice::PracticeSession session(bench::pointsModule(),
                                          practice::PracticeOptions::point());
        benchmark::DoNotOptimize(session.LoadQuestionList());
        listed = session.listSize();
    }
    state.counters["questions"] = listed;
}
BENCHMARK(BM_PointQuestionList)->Unit(benchmark::kMillisecond);

void BM_RelatedPoints(benchmark::State& state) {
    const std::string question = bench::questionWithThreePoints();
    for (auto _ : state) {
        points::RelatedPoints related(bench::pointsModule());
        benchmark::DoNotOptimize(related.LoadPoints(question));
        benchmark::DoNotOptimize(related.text());
    }
}
BENCHMARK(BM_RelatedPoints)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::pointsModule();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
