// Costs of the search on synthetic banks of 50,000 and 200,000 questions: building the index,
// finding a run of three characters (through the index) and of two (by a scan), and what keeping
// the index current adds to a saved question and to a note.
#include "SearchRuns.h"
#include "SyntheticBank.h"
#include "store/DataModule.h"
#include "store/SearchIndex.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace tessaro;

namespace {

struct Bank {
    std::unique_ptr<store::DataModule> module;
    double buildSeconds = 0;
};

/// A synthetic bank of the given size with its index, generated once per run.
Bank& bankOf(int questions) {
    static std::map<int, Bank> banks;
    Bank& bank = banks[questions];
    if (!bank.module) {
        const fs::path path = fs::temp_directory_path() /
                              ("tessaro-bench-search-" + std::to_string(questions) + ".sqlite");
        fs::remove(path);
        bank::SyntheticOptions options;
        options.questions = questions;
        options.chapterRows = 3000 * questions / 50000;
        options.points = 10000 * questions / 50000;
        bank::generateSyntheticBank(path, options);
        bank.module = std::make_unique<store::DataModule>(path);
        const auto start = std::chrono::steady_clock::now();
        store::SearchIndex(bank.module->db()).build();
        bank.buildSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return bank;
}

void BM_BuildIndex(benchmark::State& state) {
    Bank& bank = bankOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(bank.buildSeconds);
    state.counters["texts"] = static_cast<double>(
        bank.module->db().scalarInt("select count(*) from search_doc").value_or(0));
}
BENCHMARK(BM_BuildIndex)
    ->Arg(50000)
    ->Arg(200000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void search(benchmark::State& state, int length) {
    auto& db = bankOf(static_cast<int>(state.range(0))).module->db();
    const auto runs = bench::runsOf(db, length);
    if (runs.empty()) {
        state.SkipWithError("no runs to look for");
        return;
    }
    store::SearchIndex index(db);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto results = index.search(runs[i++ % runs.size()]);
        found += results.questions.size() + results.articles.size();
    }
    state.counters["results"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

/// Goal: under 50 ms on the 200,000-question bank.
void BM_SearchThreeCharacters(benchmark::State& state) {
    search(state, 3);
}
BENCHMARK(BM_SearchThreeCharacters)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_SearchTwoCharacters(benchmark::State& state) {
    search(state, 2);
}
BENCHMARK(BM_SearchTwoCharacters)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// One write in its own transaction, committed (WAL, as the program runs), with the index
/// brought up to date inside it when range(1) is 1 and left alone when it is 0: the difference
/// of the two is what the index adds to the write. Goal: under 1 ms.
template <typename Write, typename Refresh>
void indexCost(benchmark::State& state, Write write, Refresh refresh) {
    auto& db = bankOf(static_cast<int>(state.range(0))).module->db();
    const bool indexed = state.range(1) == 1;
    std::vector<std::string> ids;
    auto st = db.prepare("select A1 from tab_answ where rowid % 211 = 0 limit 200");
    while (st.step())
        ids.push_back(st.text(0));
    store::SearchIndex index(db);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& id = ids[i % ids.size()];
        store::Transaction tx(db);
        write(db, id, i++);
        if (indexed)
            refresh(index, id);
        tx.commit();
    }
    state.SetLabel(indexed ? "with index" : "without index");
}

void BM_SaveQuestionText(benchmark::State& state) {
    indexCost(
        state,
        [](store::Database& db, const std::string& id, std::size_t n) {
            const std::string rtf = "{\\rtf1\\ansi 修改后的题目 " + std::to_string(n) +
                                    "：公司变更登记事项应当向原登记机关申请，"
                                    "逾期未办理的，由登记机关责令改正。}";
            db.prepare("update tab_exer set A15 = ? where A1 = ?")
                .bind(1, store::Blob(rtf.begin(), rtf.end()))
                .bind(2, id)
                .run();
        },
        [](store::SearchIndex& index, const std::string& id) { index.questionChanged(id); });
}
BENCHMARK(BM_SaveQuestionText)
    ->ArgsProduct({{50000, 200000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void BM_SaveNote(benchmark::State& state) {
    indexCost(
        state,
        [](store::Database& db, const std::string& id, std::size_t n) {
            db.prepare("update tab_answ set A14 = ? where A1 = ?")
                .bind(1, "笔记 " + std::to_string(n) + "：这道题容易和股东会决议的表决比例混淆")
                .bind(2, id)
                .run();
        },
        [](store::SearchIndex& index, const std::string& id) { index.noteChanged(id); });
}
BENCHMARK(BM_SaveNote)
    ->ArgsProduct({{50000, 200000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

} // namespace
BENCHMARK_MAIN();
