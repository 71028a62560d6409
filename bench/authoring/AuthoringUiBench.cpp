// The edit window on a bank of real size, offscreen: opening it on a question (content,
// explanation, points and types read, editors filled, window shown).
#include "AuthoringBenchBank.h"
#include "authoring/ui/EditWindow.h"
#include "authoring/ui/EntryWindow.h"
#include "common/UiBench.h"
#include "ui/Look.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void BM_OpenEditWindow(benchmark::State& state) {
    const std::string id = bench::questionToEdit();
    bench::measureShowing(state, [&state, id] {
        auto window =
            std::make_unique<authoring::ui::EditWindow>(bench::module(), bench::context(), id);
        if (!window->load())
            state.SkipWithError("no question");
        return window;
    });
}
BENCHMARK(BM_OpenEditWindow)->Unit(benchmark::kMillisecond);

void BM_OpenEntryWindow(benchmark::State& state) {
    const std::string chapter = bench::firstChapter();
    bench::measureShowing(state, [&chapter] {
        return std::make_unique<authoring::ui::EntryWindow>(bench::module(), bench::context(),
                                                            chapter);
    });
}
BENCHMARK(BM_OpenEntryWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runUiBenchmarks(argc, argv, TESSARO_BENCH_SHARE_DIR, [] { bench::module(); });
}
