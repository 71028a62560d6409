// The exam windows on the 50,000-question bank, offscreen: the exam window shown on a new
// kind-1 paper (alone, and with the paper's creation as "mnks" does it, also at 200,000 questions
// beside the plain reference dialog), and the records window listing 1,000 kept papers.
#include "ExamBenchBank.h"
#include "common/UiBench.h"
#include "exam/ui/ExamRun.h"
#include "exam/ui/ExamWindow.h"
#include "exam/ui/RecordsWindow.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

/// "关闭" on a paper of 80 questions with nothing answered: thrown away without a question.
void closeUnanswered(exam::ui::ExamWindow& window) {
    window.findChild<QAbstractButton*>("epEfTrBtn7")->click();
}

void BM_ExamWindowShowNewPaper(benchmark::State& state) {
    store::DataModule& module = bench::examModule();
    exam::PaperGenerator generator(module);
    for (auto _ : state) {
        state.PauseTiming();
        const exam::PaperResult paper = generator.CreatePaper(1);
        if (!paper.ok()) {
            state.SkipWithError(paper.error.c_str());
            break;
        }
        state.ResumeTiming();
        exam::ui::ExamWindow window(module, bench::context(), 1);
        window.session().OpenPaper(paper.paper.table, paper.paper.title, exam::PaperMode::New, 0,
                                   "0:00:00");
        benchmark::DoNotOptimize(window.session().LoadPaper());
        window.show();
        QApplication::processEvents();
        state.PauseTiming();
        closeUnanswered(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExamWindowShowNewPaper)->Unit(benchmark::kMillisecond);

void BM_SitPaperUntilShown(benchmark::State& state) {
    store::DataModule& module = bench::examModule();
    exam::ui::setExamWindowHook([&](exam::ui::ExamWindow& window) {
        window.show();
        QApplication::processEvents();
        state.PauseTiming();
        closeUnanswered(window);
        state.ResumeTiming();
    });
    for (auto _ : state)
        exam::ui::SitPaper(nullptr, module, bench::context(), 1);
    exam::ui::setExamWindowHook({});
}
BENCHMARK(BM_SitPaperUntilShown)->Unit(benchmark::kMillisecond);

/// "mnks" at each bank size, from the command to the exam window painted on the new kind-1
/// paper, beside the reference dialog opened in the same round.
void BM_SitPaperBesideReference(benchmark::State& state) {
    store::DataModule& module = bench::examModule(static_cast<int>(state.range(0)));
    bench::BesideReference figures;
    bench::BesideReference::Clock::time_point painted;
    exam::ui::setExamWindowHook([&painted](exam::ui::ExamWindow& window) {
        bench::showPainted(window);
        painted = bench::BesideReference::Clock::now();
        closeUnanswered(window);
    });
    for (auto _ : state) {
        const auto start = bench::BesideReference::Clock::now();
        exam::ui::SitPaper(nullptr, module, bench::context(), 1);
        figures.add(start, painted);
    }
    exam::ui::setExamWindowHook({});
    figures.report(state, "paper");
}
BENCHMARK(BM_SitPaperBesideReference)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_RecordsWindowWith1000Papers(benchmark::State& state) {
    store::DataModule module(bench::bankWith1000Papers());
    bench::measureShowing(state, [&module] {
        return std::make_unique<exam::ui::RecordsWindow>(module, bench::context());
    });
}
BENCHMARK(BM_RecordsWindowWith1000Papers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runUiBenchmarks(argc, argv, TESSARO_BENCH_SHARE_DIR, [] { bench::examModule(); });
}
