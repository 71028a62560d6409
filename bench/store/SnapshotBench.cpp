// The day's snapshot on the synthetic banks of 50,000 and 200,000 questions, taken in turns with
// a bare `VACUUM INTO` of the same bank in each iteration, and the room each takes on the disk.
#include "GeneratedBanks.h"
#include "SideBySide.h"
#include "store/Backups.h"
#include "store/Database.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace fs = std::filesystem;
using namespace tessaro;

namespace {

void BM_DaysSnapshotBesideVacuumInto(benchmark::State& state) {
    const fs::path bank = bench::bankCopy(static_cast<int>(state.range(0)), "snapshot");
    const fs::path folder = bank.parent_path() / "timed";
    const fs::path plain = bank.parent_path() / "plain.sqlite";
    bench::SideBySide timing;
    std::uintmax_t snapshotBytes = 0, plainBytes = 0;
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::remove(plain);
        timing.run(
            [&] {
                const auto outcome = store::backups::takeOfFile(bank, folder);
                if (!outcome.error.empty())
                    state.SkipWithError(outcome.error.c_str());
                else
                    snapshotBytes = fs::file_size(outcome.file);
            },
            [&] {
                store::Database db(bank.string(), store::Database::Mode::ReadOnly);
                db.prepare("vacuum into ?").bind(1, plain.string()).run();
                plainBytes = fs::file_size(plain);
            });
    }
    timing.report(state, "snapshot", "vacuum_into");
    state.counters["snapshot_MB"] = static_cast<double>(snapshotBytes) / 1e6;
    state.counters["plain_MB"] = static_cast<double>(plainBytes) / 1e6;
    state.counters["size_ratio"] =
        static_cast<double>(snapshotBytes) / static_cast<double>(plainBytes);
    fs::remove_all(folder);
    fs::remove(plain);
}
BENCHMARK(BM_DaysSnapshotBesideVacuumInto)
    ->Arg(bench::kBankSizes[0])
    ->Arg(bench::kBankSizes[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
