// The practice windows on banks of real size, offscreen: opening the navigator with every
// chapter row and coming back to it from a practice run, each beside the plain reference dialog
// at 50,000 and 200,000 questions; loading a list of about 2,000 questions into the practice
// window and moving to the next question with the window redrawn.
#include "BenchBank.h"
#include "common/UiBench.h"
#include "practice/ui/NavigatorWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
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

void BM_NavigatorBesideReference(benchmark::State& state) {
    store::DataModule& module = bench::moduleOf(static_cast<int>(state.range(0)));
    bench::measureBesideReference(
        state, [&module] { return std::make_unique<practice::ui::NavigatorWindow>(module, bench::context()); });
}
BENCHMARK(BM_NavigatorBesideReference)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// A chapter with new questions left, for a practice run that finds some.
int chapterWithNewQuestions(const practice::ChapterNavigator& navigator) {
    const auto& rows = navigator.rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[i].level() == 6 && rows[i].C3 > rows[i].C4 + 5)
            return i;
    return -1;
}

/// From the practice window's closing until the navigator beneath is painted again, beside the
/// reference dialog opened in the same round.
void BM_NavigatorBackFromPractice(benchmark::State& state) {
    store::DataModule& module = bench::moduleOf(static_cast<int>(state.range(0)));
    practice::ui::NavigatorWindow navigator(module, bench::context());
    bench::showPainted(navigator);
    const int chapter = chapterWithNewQuestions(navigator.navigator());
    if (chapter < 0) {
        state.SkipWithError("no chapter with new questions");
        return;
    }
    bench::BesideReference figures;
    bench::BesideReference::Clock::time_point closed;
    practice::ui::NavigatorWindow::setPracticeHook([&closed](practice::ui::PracticeWindow& run) {
        QTimer::singleShot(0, &run, [&run, &closed] {
            closed = bench::BesideReference::Clock::now();
            run.close();
        });
    });
    for (auto _ : state) {
        navigator.navigator().setCurrent(chapter);
        navigator.startPractice(practice::PracticeMode::NewQuestions, "练习新题");
        QApplication::processEvents();
        figures.add(closed, bench::BesideReference::Clock::now());
    }
    practice::ui::NavigatorWindow::setPracticeHook({});
    figures.report(state, "back");
}
BENCHMARK(BM_NavigatorBackFromPractice)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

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
