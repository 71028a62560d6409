// The knowledge-point windows offscreen on the 50,000-question bank with 10,000 points: the
// browser shown with its whole catalogue, a section of 500 articles opened in it, the point
// practice window loaded and shown, and the related-points window of a question.
#include "PointsBenchBank.h"
#include "common/UiBench.h"
#include "points/ui/PointBrowserWindow.h"
#include "points/ui/RelatedPointsWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void BM_BrowserShown(benchmark::State& state) {
    bench::measureShowing(state, [] {
        return std::make_unique<points::ui::PointBrowserWindow>(bench::pointsModule(),
                                                                bench::context());
    });
}
BENCHMARK(BM_BrowserShown)->Unit(benchmark::kMillisecond);

void BM_BrowserOpensSectionOf500(benchmark::State& state) {
    points::ui::PointBrowserWindow window(bench::pointsModule(), bench::context());
    window.show();
    QApplication::processEvents();
    auto* grid = window.findChild<QTableView*>("m_grid");
    auto* select = window.findChild<QAbstractButton*>("m_btnSelect");
    auto* back = window.findChild<QAbstractButton*>("m_btnBack");
    const auto& names = window.browser().names();
    const int row =
        static_cast<int>(std::find(names.begin(), names.end(), "五百条的节") - names.begin());
    for (auto _ : state) {
        grid->setCurrentIndex(grid->model()->index(row, 0));
        select->click();
        window.repaint();
        state.PauseTiming();
        back->click();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    window.close();
}
BENCHMARK(BM_BrowserOpensSectionOf500)->Unit(benchmark::kMillisecond);

void BM_PointPracticeWindowLoadAndShow(benchmark::State& state) {
    const auto query = practice::questionListForPoint(bench::busiestPoint());
    bench::measureShowing(state, [query] {
        auto window = std::make_unique<practice::ui::PracticeWindow>(
            bench::pointsModule(), bench::context(), practice::ui::PracticeWindow::Kind::Point);
        benchmark::DoNotOptimize(window->LoadQuestionList(query));
        return window;
    });
}
BENCHMARK(BM_PointPracticeWindowLoadAndShow)->Unit(benchmark::kMillisecond);

void BM_RelatedPointsWindow(benchmark::State& state) {
    const std::string question = bench::questionWithThreePoints();
    bench::measureShowing(state, [&question] {
        auto window = std::make_unique<points::ui::RelatedPointsWindow>(bench::pointsModule(),
                                                                        bench::context());
        benchmark::DoNotOptimize(window->LoadPoints(question));
        return window;
    });
}
BENCHMARK(BM_RelatedPointsWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runUiBenchmarks(argc, argv, TESSARO_BENCH_SHARE_DIR,
                                  [] { bench::pointsModule(); });
}
