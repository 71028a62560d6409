#pragma once

// The 50,000-question synthetic bank the exam benchmarks run on, built once per run, and a copy
// of it holding 1,000 kept papers.
#include "SyntheticBank.h"
#include "exam/PaperGenerator.h"
#include "store/DataModule.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace tessaro::bench {

inline const std::filesystem::path& examBank() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / "tessaro-bench-exam.sqlite";
        std::filesystem::remove(p);
        bank::generateSyntheticBank(p);
        return p;
    }();
    return path;
}

inline store::DataModule& examModule() {
    static auto instance = std::make_unique<store::DataModule>(examBank());
    return *instance;
}

/// The large bank with 1,000 marked kind-1 papers of 80 questions each.
inline const std::filesystem::path& bankWith1000Papers() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / "tessaro-bench-exam-papers.sqlite";
        std::filesystem::remove(p);
        // Everything the shared connection wrote goes into the file before it is copied.
        examModule().db().exec("pragma wal_checkpoint(truncate)");
        std::filesystem::copy_file(examBank(), p);
        store::DataModule module(p);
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
        return p;
    }();
    return path;
}

} // namespace tessaro::bench
