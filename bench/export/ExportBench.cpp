// Exporting an 80-question paper (50 single and 30 multiple choice questions, with
// explanations and knowledge points where the bank has them) of the 50,000-question synthetic
// bank to a .docx: reading the paper, writing the document, and both with saving the file.
#include "SyntheticBank.h"
#include "export/DocxSink.h"
#include "export/PaperExport.h"
#include "export/PaperSequence.h"
#include "store/DataModule.h"
#include "store/PaperExportReader.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPaper = "tab_exam1";

/// Fills the paper table the way a paper is drawn, preferring questions with explanations and
/// knowledge points so the document carries the most it can.
void drawPaper(store::Database& db) {
    store::schema::createPaperTable(db, kPaper);
    for (const auto& [type, count] : {std::pair{61, 50}, std::pair{66, 30}}) {
        db.prepare("insert into tab_exam1 (a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,"
                   "a14,e1,e2,e2_1,E3,E4,JX,CSBS,F1) select a.a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,"
                   "k10,k11,k12,a10,a13,a14,e1,e2,'',e3,e4,b.jx,a.csbs,a.f1 from tab_answ a "
                   "join tab_exer b on a.a1 = b.a1 where a.a13 = ? and a.a10 like '3%' "
                   "order by b.jx is null, a.k3 = '', a.a1 limit ?")
            .bind(1, type)
            .bind(2, count)
            .run();
    }
    db.prepare("insert into tab_cj (A1, A3, A3_1, D1) values (?, '2026年12月12日模拟试卷[1]', 1, "
               "'2026-12-12')")
        .bind(1, kPaper)
        .run();
}

struct Bench {
    fs::path folder = fs::temp_directory_path() / "tessaro-bench-export";
    fs::path bank = folder / "bank.sqlite";
    std::unique_ptr<store::DataModule> module;

    Bench() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        bank::generateSyntheticBank(bank);
        module = std::make_unique<store::DataModule>(bank);
        drawPaper(module->db());
    }
    ~Bench() { fs::remove_all(folder); }
};

Bench& bench() {
    static Bench instance;
    return instance;
}

void BM_ReadPaper(benchmark::State& state) {
    store::DataModule& module = *bench().module;
    std::size_t questions = 0;
    for (auto _ : state)
        questions = store::PaperExportReader(module).read(kPaper, 1).questions.size();
    state.counters["questions"] = static_cast<double>(questions);
}
BENCHMARK(BM_ReadPaper)->Unit(benchmark::kMillisecond);

void BM_WriteDocument(benchmark::State& state) {
    const auto paper = store::PaperExportReader(*bench().module).read(kPaper, 1);
    const fs::path file = bench().folder / "paper.docx";
    for (auto _ : state) {
        exporting::DocxSink sink(paper.title);
        exporting::PaperSequence(paper, sink).play();
        if (const std::string error = sink.write(file); !error.empty())
            state.SkipWithError(error.c_str());
        state.PauseTiming();
        state.counters["bytes"] = static_cast<double>(fs::file_size(file));
        fs::remove(file);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

void BM_ExportPaper(benchmark::State& state) {
    store::DataModule& module = *bench().module;
    const fs::path out = bench().folder / "out";
    fs::create_directories(out);
    for (auto _ : state) {
        const auto result = exporting::exportPaper(module, {kPaper, 1, out});
        if (!result.ok())
            state.SkipWithError(result.error.c_str());
        state.PauseTiming();
        fs::remove(result.file);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExportPaper)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
