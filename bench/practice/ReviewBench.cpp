// The daily review on banks of 50,000 and 200,000 questions: the due count the home menu shows,
// the due list a review run loads, what the review log and the memory state add to each
// recorded answer, and fitting the memory model to 2,400 and 100,000 reviews.
//
// The learner of these banks has answered every other question; their due days are spread from
// a week ago to a year ahead (a week of reviews left undone), so about one answered question in
// fifty is due today.
#include "BenchBank.h"
#include "question/AnswerRecorder.h"
#include "practice/PracticeSession.h"
#include "question/QuestionRow.h"
#include "store/Clock.h"
#include "store/QuestionStore.h"
#include "store/ReviewStore.h"

#include <benchmark/benchmark.h>
#include <random>

using namespace tessaro;

namespace {

/// A synthetic bank of a size with the learner's history and schedule, generated once per run
/// under a name of its own.
store::DataModule& reviewedModule(int questions) {
    static std::map<int, std::unique_ptr<store::DataModule>> modules;
    auto& slot = modules[questions];
    if (!slot) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("tessaro-bench-review-" + std::to_string(questions) + ".sqlite");
        std::filesystem::remove(path);
        bank::SyntheticOptions options;
        options.questions = questions;
        options.chapterRows = 3000 * questions / 50000;
        options.points = 10000 * questions / 50000;
        bank::generateSyntheticBank(path, options);
        slot = std::make_unique<store::DataModule>(path);
        store::DataModule& module = *slot;
        const std::string today = store::today();
        store::Transaction tx(module.db());
        module.db()
            .prepare("update tab_answ set E1 = date(?1, '-40 days'), E2 = A2, E3 = 1, E4 = 0 "
                     "where rowid % 2 = 0")
            .bind(1, today)
            .run();
        module.db()
            .prepare("insert into tab_review (qid, due, stab, diff, lastday, seedstab, seeddiff, "
                     "seedday, seedanswers) select A1, date(?1, ((abs(random()) % 373) - 7) || "
                     "' days'), 20, 5, date(?1, '-40 days'), 20, 5, date(?1, '-40 days'), 1 "
                     "from tab_answ where E3 = 1")
            .bind(1, today)
            .run();
        tx.commit();
    }
    return *slot;
}

/// The count on the home menu's review tile.
void BM_DueCount(benchmark::State& state) {
    store::DataModule& module = reviewedModule(static_cast<int>(state.range(0)));
    store::ReviewStore reviews(module);
    const std::string day = store::today();
    std::int64_t due = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(due = reviews.dueCount(day));
    state.counters["due"] = static_cast<double>(due);
}
BENCHMARK(BM_DueCount)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// The due list read with every column a practice run keeps, most overdue first.
void BM_DueList(benchmark::State& state) {
    store::DataModule& module = reviewedModule(static_cast<int>(state.range(0)));
    store::QuestionStore questions(module);
    const auto query = practice::dueReviewList();
    std::size_t rows = 0;
    for (auto _ : state) {
        std::vector<question::QuestionRow> list;
        questions.readList(query, [&](const store::Statement& row) {
            list.push_back(question::readQuestionRow(row));
        });
        rows = list.size();
    }
    state.counters["due"] = static_cast<double>(rows);
}
BENCHMARK(BM_DueList)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// A review run opened on the due list, as the tile does (the previous run's answers cleared,
/// the list loaded, the type buttons built).
void BM_OpenReviewRun(benchmark::State& state) {
    store::DataModule& module = reviewedModule(static_cast<int>(state.range(0)));
    int questions = 0;
    for (auto _ : state) {
        const auto query = practice::dueReviewList();
        practice::PracticeSession session(module, practice::PracticeOptions::chapter(), 1, {});
        benchmark::DoNotOptimize(session.LoadQuestionList(query));
        questions = session.listSize();
    }
    state.counters["due"] = questions;
}
BENCHMARK(BM_OpenReviewRun)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// What the review log and the memory state add to a recorded answer: the settings and the
/// question's state read, the state moved on and written, the log row appended, inside the
/// answer's transaction (here one transaction per 1,000 answers, so that the commit, which the
/// answer pays anyway, stays out of the figure).
void BM_LogAndScheduleOneAnswer(benchmark::State& state) {
    store::DataModule& module = reviewedModule(static_cast<int>(state.range(0)));
    std::vector<std::string> ids;
    auto st = module.db().prepare("select A1 from tab_answ where rowid % 97 = 0");
    while (st.step())
        ids.push_back(st.text(0));
    store::ReviewStore reviews(module);
    std::size_t i = 0;
    auto tx = std::make_unique<store::Transaction>(module.db());
    for (auto _ : state) {
        const std::string& id = ids[i++ % ids.size()];
        reviews.record(id, store::gradeOf(i % 3 != 0), store::ReviewSource::Practice, 5000);
        if (i % 1000 == 0) {
            state.PauseTiming();
            tx->commit();
            tx = std::make_unique<store::Transaction>(module.db());
            state.ResumeTiming();
        }
    }
    tx->commit();
}
BENCHMARK(BM_LogAndScheduleOneAnswer)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

/// A learner following FSRS-6 with parameters of its own, answering questions around their
/// due days for a year: `reviews` answers in all.
std::vector<store::fsrs::ReviewSequence> simulatedLog(std::int64_t reviews) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> uniform(0, 1);
    store::fsrs::Parameters truth = store::fsrs::kDefaultParameters;
    truth[2] = 4.0;
    truth[8] = 1.5;
    truth[20] = 0.3;
    const store::fsrs::Scheduler model(truth);
    std::vector<store::fsrs::ReviewSequence> out;
    std::int64_t n = 0;
    while (n < reviews) {
        const int first = uniform(random) < 0.3 ? 1 : 3;
        store::fsrs::ReviewSequence seq{{0, first}};
        store::fsrs::Memory m = model.first(first);
        for (int day = 0; ++n < reviews;) {
            const int wait =
                std::max(1, int(model.interval(m.stability) * (0.5 + uniform(random))));
            if ((day += wait) > 365)
                break;
            const int grade = uniform(random) < model.recall(wait, m.stability) ? 3 : 1;
            seq.push_back({wait, grade});
            m = model.next(m, wait, grade);
        }
        out.push_back(std::move(seq));
    }
    return out;
}

/// Fitting the 21 parameters to a log of that many answers.
void BM_FitParameters(benchmark::State& state) {
    const auto log = simulatedLog(state.range(0));
    double loss = 0;
    for (auto _ : state) {
        const auto outcome = store::fsrs::fit(log);
        loss = store::fsrs::evaluate(outcome.parameters, log).logLoss;
    }
    state.counters["log_loss"] = loss;
}
BENCHMARK(BM_FitParameters)->Arg(2400)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

/// A whole recorded answer, its transaction and counters included, for comparison.
void BM_RecordAnswerWithSchedule(benchmark::State& state) {
    store::DataModule& module = reviewedModule(static_cast<int>(state.range(0)));
    question::AnswerRecorder recorder(module);
    std::vector<question::QuestionRow> rows;
    store::QuestionStore(module).readList(
        {std::string("select ") + store::kQuestionColumns + " from tab_answ where rowid % 89 = 0",
         {}},
        [&](const store::Statement& row) { rows.push_back(question::readQuestionRow(row)); });
    std::size_t i = 0;
    for (auto _ : state) {
        question::QuestionRow& row = rows[i++ % rows.size()];
        recorder.RecordAnswer(row, row.E2_1 == "A" ? "B" : "A"); // changed, so counted
    }
}
BENCHMARK(BM_RecordAnswerWithSchedule)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
