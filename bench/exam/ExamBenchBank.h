#pragma once

// The 50,000-question synthetic bank the exam benchmarks run on, built once per run, and copies
// of it in folders of their own (a bank is locked while open, and its snapshots lie beside it).
#include "SyntheticBank.h"
#include "exam/PaperGenerator.h"
#include "store/Backups.h"
#include "store/DataModule.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace tessaro::bench {

inline std::filesystem::path benchFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / "tessaro-bench-exam" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// The synthetic bank as generated, never opened by the benchmarks themselves.
inline const std::filesystem::path& generatedBank() {
    static const std::filesystem::path path = [] {
        auto p = benchFolder("generated") / "bank.sqlite";
        bank::generateSyntheticBank(p);
        return p;
    }();
    return path;
}

/// A copy of the generated bank, changed by `prepare` and given today's snapshot, so that
/// opening it is the ordinary open of the day (the full read-back comes with the first open).
template <typename Prepare> std::filesystem::path bankCopy(const char* name, Prepare prepare) {
    const auto path = benchFolder(name) / "bank.sqlite";
    std::filesystem::copy_file(generatedBank(), path);
    store::DataModule module(path);
    if (!module.Connected())
        throw std::runtime_error(module.connectError());
    prepare(module);
    const auto snapshot = store::backups::take(module.db(), module.backupFolder());
    if (!snapshot.error.empty())
        throw std::runtime_error(snapshot.error);
    return path;
}

/// The bank the paper benchmarks write to, open for the whole run.
inline store::DataModule& examModule() {
    static auto instance =
        std::make_unique<store::DataModule>(bankCopy("exam", [](store::DataModule&) {}));
    return *instance;
}

/// The bank without papers, for comparison.
inline const std::filesystem::path& bankWithoutPapers() {
    static const auto path = bankCopy("plain", [](store::DataModule&) {});
    return path;
}

/// The bank with 1,000 marked kind-1 papers of 80 questions each.
inline const std::filesystem::path& bankWith1000Papers() {
    static const auto path = bankCopy("papers", [](store::DataModule& module) {
        store::Transaction tx(module.db());
        exam::PaperGenerator generator(module);
        store::PaperStore papers(module);
        for (int i = 0; i < 1000; ++i) {
            const auto result = generator.CreatePaper(1);
            if (!result.ok())
                throw std::runtime_error(result.error);
            papers.recordScore(result.paper.table, 40 + i % 70, "1:23:45");
        }
        tx.commit();
    });
    return path;
}

} // namespace tessaro::bench
