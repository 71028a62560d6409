// Costs of authoring on a bank of real size: saving a new question with three knowledge points
// (rows and every counter in one transaction), reading a question for correction and saving a
// correction with its recounts.
#include "AuthoringBenchBank.h"
#include "authoring/QuestionEdit.h"
#include "authoring/QuestionEntry.h"
#include "richtext/DocumentBuilder.h"

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

richtext::Document formatted(const std::string& text) {
    richtext::CharFormat bold;
    bold.bold = true;
    richtext::DocumentBuilder builder;
    builder.text("根据《合同法》，", bold)
        .text(text)
        .paragraph()
        .text("A. 甲  B. 乙  C. 丙  D. 丁");
    return builder.build();
}

void BM_SaveNewQuestionWithThreePoints(benchmark::State& state) {
    authoring::QuestionEntry entry(bench::module(), bench::firstChapter(), 1);
    const auto points = bench::threePoints();
    const auto content = formatted("下列哪一项说法是正确的？");
    const auto explanation = formatted("解析：见第五十二条。");
    for (auto _ : state) {
        state.PauseTiming();
        entry.form().setAnswer("B");
        for (const auto& point : points)
            entry.form().points().append(point, point);
        state.ResumeTiming();
        if (!entry.save(content, explanation).saved)
            state.SkipWithError("save failed");
    }
    state.counters["saved"] = entry.SavedCount();
}
BENCHMARK(BM_SaveNewQuestionWithThreePoints)->Unit(benchmark::kMillisecond);

void BM_LoadQuestionForEditing(benchmark::State& state) {
    const std::string id = bench::questionToEdit();
    for (auto _ : state) {
        authoring::QuestionEdit edit(bench::module(), id, 1);
        if (!edit.load())
            state.SkipWithError("no question");
        benchmark::DoNotOptimize(edit.form().points().size());
    }
}
BENCHMARK(BM_LoadQuestionForEditing)->Unit(benchmark::kMillisecond);

void BM_SaveCorrectionWithRecounts(benchmark::State& state) {
    authoring::QuestionEdit edit(bench::module(), bench::questionToEdit(), 1);
    edit.load();
    const auto content = formatted("改过的题目");
    for (auto _ : state)
        if (!edit.save(content, content, content).saved)
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveCorrectionWithRecounts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
