// The edit window on a bank of real size, offscreen: opening it on a question (content,
// explanation, points and types read, editors filled, window shown).
#include "AuthoringBenchBank.h"
#include "authoring/ui/EditWindow.h"
#include "authoring/ui/EntryWindow.h"
#include "common/UiBench.h"
#include "store/SharedValues.h"
#include "ui/Look.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void BM_OpenEditWindow(benchmark::State& state) {
    store::shared().EditedQuestionId = bench::questionToEdit();
    for (auto _ : state) {
        authoring::ui::EditWindow window(bench::module());
        if (!window.load())
            state.SkipWithError("no question");
        window.show();
        QApplication::processEvents();
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditWindow)->Unit(benchmark::kMillisecond);

void BM_OpenEntryWindow(benchmark::State& state) {
    const std::string chapter = bench::firstChapter();
    for (auto _ : state) {
        authoring::ui::EntryWindow window(bench::module(), chapter);
        window.show();
        QApplication::processEvents();
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEntryWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runUiBenchmarks(argc, argv, TESSARO_BENCH_SHARE_DIR, [] { bench::module(); });
}
