// Costs of the store's everyday operations on the synthetic banks of 50,000 and 200,000
// questions (about 3,000 and 12,000 chapter rows, 10,000 and 40,000 knowledge points).
#include "BareAnswerWrites.h"
#include "GeneratedBanks.h"
#include "SideBySide.h"
#include "question/AnswerRecorder.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace tessaro;

namespace {

store::DataModule& moduleOf(const benchmark::State& state) {
    return bench::openCopy(static_cast<int>(state.range(0)), "store");
}

void bothSizes(benchmark::internal::Benchmark* b) {
    for (int size : bench::kBankSizes)
        b->Arg(size);
}

std::vector<question::QuestionRow> sampleQuestions(store::DataModule& module, int count, int part) {
    auto st = module.db().prepare(std::string("select ") + question::kQuestionColumns +
                                  " from tab_answ where A13 in (61, 66) and rowid % 2 = ? order "
                                  "by random() limit ?");
    st.bind(1, part).bind(2, count);
    std::vector<question::QuestionRow> rows;
    while (st.step())
        rows.push_back(question::readQuestionRow(st));
    return rows;
}

void BM_OpenBank(benchmark::State& state) {
    static std::map<int, fs::path> banks;
    auto& bank = banks[static_cast<int>(state.range(0))];
    if (bank.empty())
        bank = bench::bankCopy(static_cast<int>(state.range(0)), "store-open");
    for (auto _ : state) {
        // Includes the lock, the check of every table and column and the quick check of
        // every page.
        store::DataModule opened(bank);
        if (!opened.Connected())
            state.SkipWithError(opened.connectError().c_str());
    }
}
BENCHMARK(BM_OpenBank)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

void BM_NavigatorTotals(benchmark::State& state) {
    auto& db = moduleOf(state).db();
    for (auto _ : state) {
        auto st = db.prepare("select sum(C3) as count_c3,sum(D1) as count_d1,sum(D2) as count_d2 "
                             "from tab_kmmc where len(c1)=6");
        st.step();
        benchmark::DoNotOptimize(st.integer(0));
    }
}
BENCHMARK(BM_NavigatorTotals)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

/// The other answer to a choice question: right when the last one was wrong and the other way
/// round, so that every answer is a change the counters count.
std::string nextAnswer(const question::QuestionRow& row) {
    if (row.E2_1 != row.A2)
        return row.A2;
    return row.A2 == "A" ? "B" : "A";
}

/// One recorded answer through the recorder and the same updates straight against SQLite,
/// taken in turns in each iteration (so that load on the machine weighs on both alike), over
/// 1,000 questions each, every answer a change from right to wrong or back. The counters give
/// each one's time per answer (wall clock and CPU) and their ratios.
void BM_RecordAnswerBesideBareSqlite(benchmark::State& state) {
    store::DataModule& module = moduleOf(state);
    question::AnswerRecorder recorder(module);
    bench::BareAnswerWrites bare(module.db().handle());
    auto recorded = sampleQuestions(module, 1000, 0);
    auto written = sampleQuestions(module, 1000, 1);
    const std::string day = store::today();
    bench::SideBySide timing;
    bench::ManualCheckpoints checkpoints(module.db().handle());
    std::size_t i = 0;
    for (auto _ : state) {
        auto& row = recorded[i % recorded.size()];
        auto& other = written[i % written.size()];
        ++i;
        timing.run([&] { recorder.RecordAnswer(row, nextAnswer(row)); },
                   [&] { bare.write(other, nextAnswer(other), day); });
        if (i % 31 == 0) // odd, so that either side writes first after it
            timing.shared([&] { checkpoints.checkpoint(); });
    }
    timing.report(state, "recorder", "bare");
}
BENCHMARK(BM_RecordAnswerBesideBareSqlite)
    ->Apply(bothSizes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_AddStudyTime(benchmark::State& state) {
    store::DataModule& module = moduleOf(state);
    module.LogAnswer(2, 1, 2);
    for (auto _ : state)
        module.AddStudyTime("0:00:01");
}
BENCHMARK(BM_AddStudyTime)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

void BM_DropPaperTable(benchmark::State& state) {
    store::DataModule& module = moduleOf(state);
    auto& db = module.db();
    for (auto _ : state) {
        state.PauseTiming();
        store::schema::createPaperTable(db, "tab_exam900");
        db.exec("insert into tab_exam900 (A1, A2, A13) select A1, A2, A13 from tab_answ limit 100;"
                "insert into tab_cj (A1, A3_1) values ('tab_exam900', 900)");
        state.ResumeTiming();
        module.DropPaperTable("tab_exam900");
    }
}
BENCHMARK(BM_DropPaperTable)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
