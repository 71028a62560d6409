// Costs of a mock paper on the synthetic banks of 50,000 and 200,000 questions: drawing and
// filling a paper of kind 1 (pool: subject 3, a sixth of the bank) and of kind 5 (pool: part 05),
// one saved answer with its counters, marking; and on the 50,000 bank the records' figures over
// 1,000 kept papers and opening a bank that holds 1,000 paper tables.
#include "ExamBenchBank.h"
#include "exam/ExamRecords.h"
#include "exam/ExamSession.h"
#include "exam/PaperComposition.h"
#include "question/AnswerCodec.h"
#include "store/QuestionStore.h"

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void bothSizes(benchmark::internal::Benchmark* b) {
    for (int size : bench::kBankSizes)
        b->Arg(size);
}

store::DataModule& moduleOf(const benchmark::State& state) {
    return bench::examModule(static_cast<int>(state.range(0)));
}

/// Record, table, draws, copy and load of a paper of the kind; the paper is removed untimed.
/// The draws read the kind's whole pool (they pick positions in it), so the time follows the
/// pool's size, which the counter gives.
void createPaper(benchmark::State& state, int kind) {
    store::DataModule& module = moduleOf(state);
    exam::PaperGenerator generator(module);
    const auto pool =
        store::QuestionStore(module).examPool(exam::PaperComposition::of(kind).poolChapters);
    int questions = 0;
    for (auto _ : state) {
        const exam::PaperResult result = generator.CreatePaper(kind);
        exam::ExamSession session(module, kind);
        session.OpenPaper(result.paper.table, result.paper.title, exam::PaperMode::New, 0,
                          "0:00:00");
        if (!session.LoadPaper())
            state.SkipWithError("the paper cannot be opened");
        questions = session.questionCount();
        state.PauseTiming();
        module.DropPaperTable(result.paper.table);
        state.ResumeTiming();
    }
    state.counters["questions"] = questions;
    state.counters["pool"] = static_cast<double>(pool.size());
}

void BM_CreateKind1Paper(benchmark::State& state) {
    createPaper(state, 1);
}
BENCHMARK(BM_CreateKind1Paper)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

void BM_CreateKind5Paper(benchmark::State& state) {
    createPaper(state, 5);
}
BENCHMARK(BM_CreateKind5Paper)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

/// An open kind-1 paper on screen at question 1.
struct OpenPaper {
    store::DataModule& module;
    exam::ExamSession session{module, 1};
    std::string table;
    explicit OpenPaper(store::DataModule& m) : module(m) {
        const auto result = exam::PaperGenerator(module).CreatePaper(1);
        table = result.paper.table;
        session.OpenPaper(table, result.paper.title, exam::PaperMode::New, 0, "0:00:00");
        session.LoadPaper();
        session.start();
    }
    ~OpenPaper() { module.DropPaperTable(table); }
};

/// A changed answer every time, so each save writes the paper row, the bank row and every
/// counter in its transaction.
void BM_SaveAnswer(benchmark::State& state) {
    OpenPaper paper(moduleOf(state));
    const auto& row = paper.session.row(1);
    int turn = 0;
    for (auto _ : state) {
        paper.session.setPageState(
            question::RestoreAnswer(paper.session.page(), row.A2_1, turn++ % 2 ? "A" : "B"));
        benchmark::DoNotOptimize(paper.session.SaveAnswer(1, false));
    }
}
// Five repetitions: the figure to read is the median.
BENCHMARK(BM_SaveAnswer)
    ->Apply(bothSizes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// Score by SQL, record, study time and the reload for review of an 80-question paper.
void BM_MarkPaper(benchmark::State& state) {
    OpenPaper paper(moduleOf(state));
    for (int q = 1; q <= 80; ++q) {
        paper.session.select(q);
        paper.session.setPageState(question::RestoreAnswer(paper.session.page(), 4, "A"));
    }
    paper.session.select(1);
    double score = 0;
    for (auto _ : state) {
        state.PauseTiming();
        exam::ExamSession marking(paper.module, 1);
        marking.OpenPaper(paper.table, "", exam::PaperMode::New, 0, "0:00:00");
        state.ResumeTiming();
        marking.MarkPaper("0:30:00");
        score = marking.score().value_or(-1);
    }
    state.counters["score"] = score;
}
BENCHMARK(BM_MarkPaper)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

void BM_RecordsWith1000Papers(benchmark::State& state) {
    store::DataModule module(bench::bankWith1000Papers());
    exam::ExamRecords records(module, 1);
    for (auto _ : state) {
        records.refresh();
        benchmark::DoNotOptimize(records.figures().average);
    }
    state.counters["papers"] = static_cast<double>(records.rows().size());
}
BENCHMARK(BM_RecordsWith1000Papers)->Unit(benchmark::kMillisecond);

void openBank(benchmark::State& state, const std::filesystem::path& path) {
    for (auto _ : state) {
        store::DataModule module(path);
        if (!module.Connected())
            state.SkipWithError("the bank does not open");
    }
}

/// The same bank without papers, for comparison.
void BM_OpenBankWithoutPapers(benchmark::State& state) {
    openBank(state, bench::bankWithoutPapers());
}
BENCHMARK(BM_OpenBankWithoutPapers)->Unit(benchmark::kMillisecond);

void BM_OpenBankWith1000PaperTables(benchmark::State& state) {
    openBank(state, bench::bankWith1000Papers());
}
BENCHMARK(BM_OpenBankWith1000PaperTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
