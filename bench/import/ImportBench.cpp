// Importing files of real size: 10,000 GIFT questions and a 10,000-row workbook, each read,
// previewed and written into a bank in one transaction; and the preview of the first 1,000.
#include "SyntheticBank.h"
#include "import/Importer.h"
#include "import/Readers.h"
#include "import/XlsxWriter.h"
#include "store/DataModule.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace tessaro;

namespace {

fs::path benchFile(const char* name) {
    return fs::temp_directory_path() / name;
}

/// A synthetic bank of 5,000 questions, made once.
const fs::path& baseBank() {
    static const fs::path path = [] {
        const fs::path p = benchFile("tessaro-bench-import-bank.sqlite");
        fs::remove(p);
        bank::SyntheticOptions options;
        options.questions = 5000;
        options.chapterRows = 300;
        options.points = 1000;
        bank::generateSyntheticBank(p, options);
        store::DataModule(p).Connected();
        return p;
    }();
    return path;
}

std::string giftFile(int questions) {
    std::string text;
    for (int i = 0; i < questions; ++i) {
        if (i % 3 == 2)
            text += "第 " + std::to_string(i) +
                    " 题：项目是临时性的工作。{T####临时性指有开始和结束。}\n\n";
        else
            text += "::" + std::to_string(i) + "::第 " + std::to_string(i) +
                    " 题：项目区别于日常运营的最根本特征是{=临时性与独特性 ~由高层管理者负责 "
                    "~需要使用资金 ~有明确的组织结构####项目是临时性的工作。}\n\n";
    }
    return text;
}

std::string workbookBytes(int rows) {
    std::vector<std::vector<std::string>> table{
        {"题型", "题干", "选项A", "选项B", "选项C", "选项D", "答案", "解析"}};
    for (int i = 0; i < rows; ++i)
        table.push_back({i % 2 ? "多选" : "单选",
                         "第 " + std::to_string(i) + " 题：下列关于项目的说法正确的是（　）。",
                         "项目是临时的", "项目是重复的", "项目有独特的成果", "项目没有结束",
                         i % 2 ? "AC" : "A", "项目是为创造独特成果而进行的临时性工作。"});
    const fs::path file = benchFile("tessaro-bench-import.xlsx");
    fs::remove(file);
    importing::writeXlsx(file, table);
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void importEach(benchmark::State& state, const std::string& bytes, importing::Format format) {
    const fs::path work = benchFile("tessaro-bench-import-work.sqlite");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(work);
        fs::remove(fs::path(work.string() + "-wal"));
        fs::copy_file(baseBank(), work);
        {
            store::DataModule module(work);
            state.ResumeTiming();
            const importing::ParseResult parsed = importing::readBytes(bytes, format);
            importing::Importer importer(module);
            const importing::Preview preview = importer.preview(parsed, {});
            const auto outcome = importer.run(parsed, {}, false);
            if (outcome.imported != preview.questions)
                state.SkipWithError(outcome.error.c_str());
            benchmark::DoNotOptimize(outcome.imported);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_ImportGift10000(benchmark::State& state) {
    importEach(state, giftFile(10000), importing::Format::Gift);
}
BENCHMARK(BM_ImportGift10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportXlsx10000(benchmark::State& state) {
    importEach(state, workbookBytes(10000), importing::Format::Xlsx);
}
BENCHMARK(BM_ImportXlsx10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewGift1000(benchmark::State& state) {
    const std::string bytes = giftFile(1000);
    store::DataModule module(baseBank());
    for (auto _ : state) {
        const importing::ParseResult parsed = importing::readBytes(bytes, importing::Format::Gift);
        const importing::Preview preview = importing::Importer(module).preview(parsed, {});
        benchmark::DoNotOptimize(preview.questions);
    }
}
BENCHMARK(BM_PreviewGift1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
