// The practice windows on a bank of real size, offscreen: opening the navigator with every
// chapter row, loading a list of about 2,000 questions into the practice window and moving to
// the next question with the window redrawn.
#include "BenchBank.h"
#include "common/UiBench.h"
#include "practice/ui/NavigatorWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void BM_OpenNavigatorWindow(benchmark::State& state) {
    for (auto _ : state) {
        practice::ui::NavigatorWindow window(bench::module(), bench::context());
        window.show();
        QApplication::processEvents();
        window.close();
    }
}
BENCHMARK(BM_OpenNavigatorWindow)->Unit(benchmark::kMillisecond);

void BM_PracticeWindowLoadAndShow(benchmark::State& state) {
    const auto list = bench::newQuestionsOf(bench::chapterOfAbout2000());
    bench::measureShowing(state, [list] {
        auto window =
            std::make_unique<practice::ui::PracticeWindow>(bench::module(), bench::context());
        benchmark::DoNotOptimize(window->LoadQuestionList(list));
        return window;
    });
}
BENCHMARK(BM_PracticeWindowLoadAndShow)->Unit(benchmark::kMillisecond);

void BM_PracticeWindowNextQuestion(benchmark::State& state) {
    practice::ui::PracticeWindow window(bench::module(), bench::context());
    window.LoadQuestionList(bench::newQuestionsOf(bench::chapterOfAbout2000()));
    window.show();
    QApplication::processEvents();
    auto* next = window.findChild<QAbstractButton*>("epEfTrBtn2");
    auto* first = window.findChild<QAbstractButton*>("fcBG_tx0");
    auto* option = window.findChild<QAbstractButton*>("fcBG_one1");
    for (auto _ : state) {
        if (option->isVisible())
            option->click();
        if (next->isEnabled())
            next->click();
        else
            first->click();
        window.repaint();
    }
    window.close();
}
BENCHMARK(BM_PracticeWindowNextQuestion)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runUiBenchmarks(argc, argv, TESSARO_BENCH_SHARE_DIR, [] { bench::module(); });
}
