// The upgrade of a bank of real size: an update of 10,000 questions with their chapters and
// knowledge points merged into the 50,000-question synthetic bank, counters included.
#include "BankBuilder.h"
#include "BankChecker.h"
#include "SyntheticBank.h"
#include "store/DataModule.h"
#include "upgrade/BankUpgrader.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;
using namespace tessaro;

namespace {

constexpr int kUpdateQuestions = 10000;

fs::path benchFile(const char* name) {
    return fs::temp_directory_path() / name;
}

const fs::path& largeBank() {
    static const fs::path path = [] {
        const fs::path p = benchFile("tessaro-bench-upgrade-bank.sqlite");
        fs::remove(p);
        bank::generateSyntheticBank(p);
        store::DataModule(p).Connected(); // the journal mode the program keeps
        return p;
    }();
    return path;
}

std::vector<std::string> pointIds(const fs::path& bankFile) {
    store::Database db(bankFile.string(), store::Database::Mode::ReadOnly);
    auto st = db.prepare("select ftid from tab_rule order by ftid");
    std::vector<std::string> ids;
    while (st.step())
        ids.push_back(st.text(0));
    return ids;
}

bank::RichValue markup(std::string text) {
    return {bank::RichValue::Kind::Markup, std::move(text), {}};
}

/// New part "16" of subject 1 (ten sections of ten chapters) holding the questions, which name
/// one to three of the bank's points or of a new catalogue section "010199".
bank::BankSource updateSource() {
    bank::BankSource source;
    source.productId = "TSR-SYNTHETIC";
    source.release = "TSR-SYNTHETIC-UPDATE";
    bank::CatalogueEntry section{"010199", "升级合成节", false, {}, {}, {}};
    for (int p = 1; p <= 10; ++p)
        section.points.push_back({"", "第" + std::to_string(p) + "条", markup("升级要点"), {}});
    bank::CatalogueEntry source0101{"0101", "", true, {std::move(section)}, {}, {}};
    source.catalogue.push_back({"01", "", true, {std::move(source0101)}, {}, {}});

    std::vector<std::string> points = pointIds(largeBank());
    for (int p = 1; p <= 10; ++p)
        points.push_back("010199" + std::string(p < 10 ? "00" : "0") + std::to_string(p));
    std::mt19937 random(7);
    auto pick = [&](size_t below) {
        return std::uniform_int_distribution<size_t>(0, below - 1)(random);
    };

    bank::Chapter part{"16", "", "升级合成部分", {}, std::nullopt, false, {}, {}, {}};
    int made = 0;
    for (int s = 1; s <= 10; ++s) {
        const std::string sectionCode = "160" + std::to_string(s - 1);
        bank::Chapter sec{sectionCode, "", "升级合成节 " + sectionCode, {}, std::nullopt, false, {},
                          {},          {}};
        for (int c = 1; c <= 10; ++c) {
            const std::string code = sectionCode + "0" + std::to_string(c - 1);
            bank::Chapter chapter{
                code, "", "升级合成章 " + code, markup("升级章。"), std::nullopt, false, {},
                {},   {}};
            for (int q = 0; q < kUpdateQuestions / 100; ++q, ++made) {
                bank::Question question;
                question.type = 61;
                question.text = markup("升级合成题 " + std::to_string(made) + "：下列哪项正确？");
                for (int o = 0; o < 4; ++o)
                    question.options.push_back(markup("表述 " + std::to_string(o + 1)));
                question.optionCount = 4;
                question.answer = std::string(1, static_cast<char>('A' + pick(4)));
                question.explanation = markup("解析：见相关条目。");
                for (size_t k = 0, count = 1 + pick(3); k < count; ++k) {
                    const std::string& id = points[pick(points.size())];
                    if (std::find(question.points.begin(), question.points.end(), id) ==
                        question.points.end())
                        question.points.push_back(id);
                }
                chapter.items.push_back({std::move(question), std::nullopt});
            }
            sec.children.push_back(std::move(chapter));
        }
        part.children.push_back(std::move(sec));
    }
    bank::Chapter subject{"1", "", "", {}, std::nullopt, true, {std::move(part)}, {}, {}};
    source.subjects.push_back(std::move(subject));
    return source;
}

const fs::path& largeUpdate() {
    static const fs::path path = [] {
        const fs::path p = benchFile("tessaro-bench-upgrade-update.sqlite");
        fs::remove(p);
        bank::buildBank(updateSource(), p, bank::BankOutput::Update);
        return p;
    }();
    return path;
}

void BM_UpgradeLargeBank(benchmark::State& state) {
    const fs::path work = benchFile("tessaro-bench-upgrade-work.sqlite");
    largeUpdate();
    std::size_t problems = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(largeBank(), work, fs::copy_options::overwrite_existing);
        auto module = std::make_unique<store::DataModule>(work);
        upgrade::BankUpgrader upgrader(module->db());
        state.ResumeTiming();
        const auto outcome = upgrader.ApplyUpgrade(largeUpdate().string());
        state.PauseTiming();
        if (outcome != upgrade::UpgradeOutcome::Upgraded)
            state.SkipWithError(("upgrade failed: " + upgrader.lastError()).c_str());
        module.reset();
        store::Database check(work.string(), store::Database::Mode::ReadOnly);
        problems = bank::checkBank(check).size();
        state.ResumeTiming();
    }
    state.counters["questions"] = kUpdateQuestions;
    state.counters["check_problems"] = static_cast<double>(problems);
    fs::remove(work);
}
BENCHMARK(BM_UpgradeLargeBank)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
