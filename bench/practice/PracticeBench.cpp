// Costs of a practice run on the synthetic banks of 50,000 and 200,000 questions: the
// navigator's rows and totals, opening a run on a chapter, loading a list of about 2,000
// questions, showing a question and moving to the next one with its answer recorded.
#include "BareAnswerWrites.h"
#include "BenchBank.h"
#include "SideBySide.h"
#include "practice/ChapterNavigator.h"
#include "practice/PracticeSession.h"
#include "question/AnswerCodec.h"
#include "store/Clock.h"
#include "store/QuestionTypes.h"

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

void bothSizes(benchmark::internal::Benchmark* b) {
    for (int size : bench::kBankSizes)
        b->Arg(size);
}

store::DataModule& moduleOf(const benchmark::State& state) {
    return bench::moduleOf(static_cast<int>(state.range(0)));
}

void BM_NavigatorRefresh(benchmark::State& state) {
    practice::ChapterNavigator navigator(moduleOf(state));
    for (auto _ : state) {
        navigator.refresh();
        benchmark::DoNotOptimize(navigator.rows().size());
    }
    state.counters["rows"] = static_cast<double>(navigator.rows().size());
}
BENCHMARK(BM_NavigatorRefresh)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

void BM_LoadQuestionList(benchmark::State& state) {
    store::DataModule& module = moduleOf(state);
    const auto query = practice::questionListFor(practice::PracticeMode::NewQuestions,
                                                 bench::chapterOfAbout2000(module));
    int questions = 0;
    for (auto _ : state) {
        practice::PracticeSession session(module, practice::PracticeOptions::chapter(), 1, {});
        benchmark::DoNotOptimize(session.LoadQuestionList(query));
        session.start();
        questions = session.total();
    }
    state.counters["questions"] = questions;
}
BENCHMARK(BM_LoadQuestionList)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

/// Opening a practice run on a chapter of about 74 questions, as the navigator's "练习新题"
/// does: the previous run's answers cleared, then the list loaded. Run on banks of 50,000 and
/// 200,000 questions, the figures should be alike.
void BM_OpenPracticeRun(benchmark::State& state) {
    auto& module = bench::moduleOf(static_cast<int>(state.range(0)));
    const std::string code = bench::chapterOfAbout(module, 74);
    const auto query = practice::questionListFor(practice::PracticeMode::NewQuestions, code);
    int questions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous run left answers on 30 questions somewhere in the bank.
        module.db().exec("update tab_answ set E2 = 'A', E2_1 = 'A' where rowid in (select rowid "
                         "from tab_answ where rowid % 1500 = 7 limit 30)");
        state.ResumeTiming();
        practice::PracticeSession session(module, practice::PracticeOptions::chapter(), 1, {});
        benchmark::DoNotOptimize(session.LoadQuestionList(query));
        questions = session.listSize();
    }
    state.counters["questions"] = questions;
}
BENCHMARK(BM_OpenPracticeRun)->Apply(bothSizes)->Unit(benchmark::kMillisecond);

/// The other answer to a choice question: right when the last one was wrong and the other way
/// round, so that every answer is a change the counters count.
std::string nextAnswer(const question::QuestionRow& row) {
    if (row.E2_1 != row.A2)
        return row.A2;
    return row.A2 == "A" ? "B" : "A";
}

/// A run over the single-choice questions of a list of about 2,000.
struct Run {
    store::DataModule& module;
    practice::PracticeSession session{module, practice::PracticeOptions::chapter(), 1, {}};
    int singles = 0; ///< index of the single-choice type button
    explicit Run(store::DataModule& m) : module(m) {
        // Answers of an earlier run, so that every single-choice question is on the review list.
        module.db().exec("update tab_answ set E2 = 'A', E2_1 = 'A' where A13 = 61 and (E2 is "
                         "null or E2 = '')");
        const auto query = practice::questionListFor(practice::PracticeMode::Review,
                                                     bench::chapterOfAbout2000(module));
        session.LoadQuestionList(query);
        session.start();
        const auto& types = session.typeButtons();
        for (int i = 0; i < static_cast<int>(types.size()); ++i)
            if (types[i].tag == store::types::kSingleChoice)
                singles = i;
        session.selectType(singles);
    }
};

void BM_ShowQuestion(benchmark::State& state) {
    Run run(moduleOf(state));
    if (run.session.groupCount() == 0) {
        state.SkipWithError("no single-choice question on the list");
        return;
    }
    int index = 0;
    for (auto _ : state) {
        run.session.pressNumber(index);
        index = (index + 1) % run.session.groupCount();
    }
}
BENCHMARK(BM_ShowQuestion)->Apply(bothSizes)->Unit(benchmark::kMicrosecond);

/// Answering the question on screen and moving to the next one, which records the answer (a
/// change every time: right where it was wrong, wrong where it was right) and shows the next
/// question; beside it, in turns within each iteration, the same updates straight against
/// SQLite for another question. The counters give each one's time per answer and their ratio.
void BM_NextQuestionRecordingTheAnswer(benchmark::State& state) {
    store::DataModule& module = moduleOf(state);
    Run run(module);
    if (run.session.listSize() == 0) {
        state.SkipWithError("no single-choice question on the list");
        return;
    }
    bench::BareAnswerWrites bare(module.db().handle());
    std::vector<question::QuestionRow> others;
    for (int record = run.session.listSize(); record >= 1; --record)
        others.push_back(run.session.rowAt(record));
    const std::string day = store::today();
    bench::SideBySide timing;
    bench::ManualCheckpoints checkpoints(module.db().handle());
    std::size_t i = 0;
    for (auto _ : state) {
        auto& other = others[i++ % others.size()];
        timing.run(
            [&] {
                const auto& row = run.session.rowAt(run.session.current());
                run.session.setPageState(
                    question::RestoreAnswer(run.session.page(), row.A2_1, nextAnswer(row)));
                if (run.session.nextEnabled())
                    run.session.nextQuestion();
                else
                    run.session.selectType(run.singles);
            },
            [&] { bare.write(other, nextAnswer(other), day); });
        if (i % 31 == 0) // odd, so that either side writes first after it
            timing.shared([&] { checkpoints.checkpoint(); });
    }
    timing.report(state, "session", "bare");
    state.counters["questions"] = run.session.listSize();
}
BENCHMARK(BM_NextQuestionRecordingTheAnswer)
    ->Apply(bothSizes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
