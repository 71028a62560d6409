// Costs of the store's everyday operations on a bank of real size: 50,000 questions,
// about 3,000 chapter rows and 10,000 knowledge points.
#include "SyntheticBank.h"
#include "practice/AnswerRecorder.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <sqlite3.h>

namespace fs = std::filesystem;
using namespace tessaro;

namespace {

const fs::path& largeBank() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / "tessaro-bench-store.sqlite";
        fs::remove(p);
        bank::generateSyntheticBank(p);
        return p;
    }();
    return path;
}

store::DataModule& module() {
    static auto instance = std::make_unique<store::DataModule>(largeBank());
    return *instance;
}

std::vector<question::QuestionRow> sampleQuestions(int count) {
    auto st = module().db().prepare(std::string("select ") + question::kQuestionColumns +
                                    " from tab_answ where A13 in (61, 66) order by random() "
                                    "limit ?");
    st.bind(1, count);
    std::vector<question::QuestionRow> rows;
    while (st.step())
        rows.push_back(question::readQuestionRow(st));
    return rows;
}

void BM_OpenBank(benchmark::State& state) {
    largeBank();
    for (auto _ : state) {
        // Includes the lock, the check of every table and column and the quick check of
        // every page.
        store::DataModule opened(largeBank());
        if (!opened.Connected())
            state.SkipWithError(opened.connectError().c_str());
    }
}
BENCHMARK(BM_OpenBank)->Unit(benchmark::kMillisecond);

void BM_NavigatorTotals(benchmark::State& state) {
    auto& db = module().db();
    for (auto _ : state) {
        auto st = db.prepare("select sum(C3) as count_c3,sum(D1) as count_d1,sum(D2) as count_d2 "
                             "from tab_kmmc where len(c1)=6");
        st.step();
        benchmark::DoNotOptimize(st.integer(0));
    }
}
BENCHMARK(BM_NavigatorTotals)->Unit(benchmark::kMillisecond);

void BM_RecordAnswer(benchmark::State& state) {
    practice::AnswerRecorder recorder(module());
    auto rows = sampleQuestions(1000);
    std::size_t i = 0;
    for (auto _ : state) {
        auto& row = rows[i++ % rows.size()];
        // Alternate between a right and a wrong answer so every call is counted.
        recorder.RecordAnswer(row, row.E2_1 == row.A2 ? std::string("F") : row.A2);
    }
    state.counters["answers/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordAnswer)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly();

/// The same updates a recorded answer makes (the question row, today's log row, the chapter row
/// and its leading parts, the knowledge points with their sections and top entries), written
/// straight against SQLite with statements prepared once: the floor BM_RecordAnswer is measured
/// against in the same run.
class BareAnswerWrites {
public:
    explicit BareAnswerWrites(sqlite3* db) : m_db(db) {
        prepare(m_question, "update tab_answ set E2_1 = ?1, E2 = ?1, E1 = ?2, E3 = E3 + 1, "
                            "E4 = E4 - 1 where A1 = ?3");
        prepare(m_log, "update tab_rz set A2 = A2 + 1, A3 = A3 + 1, B2 = B2 + 1 where A1 = ?1");
        prepare(m_chapter, "update tab_kmmc set D1 = D1 + 1, D2 = D2 + 1 where C1 = ?1");
        prepare(m_point, "update tab_rule set q2 = q2 + 1, q4 = q4 + 1 where ftid = ?1");
        prepare(m_entry, "update tab_fgmc set q2 = q2 + 1, q4 = q4 + 1 where id = ?1");
    }
    ~BareAnswerWrites() {
        for (sqlite3_stmt* st : {m_question, m_log, m_chapter, m_point, m_entry})
            sqlite3_finalize(st);
    }

    void write(const question::QuestionRow& row, const std::string& answer,
               const std::string& day) {
        sqlite3_exec(m_db, "begin", nullptr, nullptr, nullptr);
        run(m_question, {answer, day, row.A1});
        run(m_log, {day});
        for (std::size_t length = row.A10.size(); length >= 1; --length)
            run(m_chapter, {row.A10.substr(0, length)});
        for (const auto& point : row.K) {
            if (point.empty())
                break;
            run(m_point, {point});
            run(m_entry, {point.substr(0, 6)});
            run(m_entry, {point.substr(0, 2)});
        }
        sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr);
    }

private:
    void prepare(sqlite3_stmt*& st, const char* sql) {
        sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
    }
    static void run(sqlite3_stmt* st, std::initializer_list<std::string> values) {
        int index = 1;
        for (const auto& value : values)
            sqlite3_bind_text(st, index++, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }

    sqlite3* m_db;
    sqlite3_stmt *m_question = nullptr, *m_log = nullptr, *m_chapter = nullptr, *m_point = nullptr,
                 *m_entry = nullptr;
};

void BM_BareSqliteSameWrites(benchmark::State& state) {
    BareAnswerWrites writes(module().db().handle());
    auto rows = sampleQuestions(1000);
    const std::string day = store::today();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& row = rows[i++ % rows.size()];
        writes.write(row, i % 2 ? "F" : row.A2, day);
    }
}
BENCHMARK(BM_BareSqliteSameWrites)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void BM_AddStudyTime(benchmark::State& state) {
    module().LogAnswer(2, 1, 2);
    for (auto _ : state)
        module().AddStudyTime("0:00:01");
}
BENCHMARK(BM_AddStudyTime)->Unit(benchmark::kMillisecond);

void BM_DropPaperTable(benchmark::State& state) {
    auto& db = module().db();
    for (auto _ : state) {
        state.PauseTiming();
        store::schema::createPaperTable(db, "tab_exam900");
        db.exec("insert into tab_exam900 (A1, A2, A13) select A1, A2, A13 from tab_answ limit 100;"
                "insert into tab_cj (A1, A3_1) values ('tab_exam900', 900)");
        state.ResumeTiming();
        module().DropPaperTable("tab_exam900");
    }
}
BENCHMARK(BM_DropPaperTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
