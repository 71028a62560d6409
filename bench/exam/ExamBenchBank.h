#pragma once

// The banks the exam benchmarks run on: copies of the shared synthetic banks of 50,000 and
// 200,000 questions, and one holding 1,000 marked papers.
#include "GeneratedBanks.h"
#include "exam/PaperGenerator.h"
#include "store/DataModule.h"
#include "store/PaperStore.h"

#include <filesystem>
#include <stdexcept>

namespace tessaro::bench {

/// The bank of that size the paper benchmarks write to, open for the whole run.
inline store::DataModule& examModule(int questions = 50000) {
    return openCopy(questions, "exam");
}

/// The 50,000-question bank without papers, for comparison.
inline const std::filesystem::path& bankWithoutPapers() {
    static const auto path = bankCopy(50000, "exam-plain");
    return path;
}

/// The 50,000-question bank with 1,000 marked kind-1 papers of 80 questions each.
inline const std::filesystem::path& bankWith1000Papers() {
    static const auto path = bankCopy(50000, "exam-papers", [](store::DataModule& module) {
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
