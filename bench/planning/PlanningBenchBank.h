#pragma once

// A bank with 3,000 charted chapters (counters filled) and three years of daily log rows, built
// once per run in the temporary folder.
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/Durations.h"
#include "store/Schema.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace tessaro::bench {

inline constexpr int kChartChapters = 3000;
inline constexpr int kLogDays = 3 * 365;

inline void fillPlanningBank(store::Database& db) {
    store::Transaction transaction(db);
    auto chapter = db.prepare("insert into tab_kmmc (C1, C1_1, C2, C3, C4, D1, D2, C7, bh) "
                              "values (?1, ?1, ?2, ?3, ?4, ?5, ?6, '0', ?7)");
    for (int i = 0; i < kChartChapters; ++i) {
        const int questions = 5 + i % 40;
        const int answered = (i * 7) % (questions + 1);
        chapter.bind(1, std::to_string(100000 + i))
            .bind(2, "第" + std::to_string(i + 1) + "节")
            .bind(3, questions)
            .bind(4, answered)
            .bind(5, answered * 3)
            .bind(6, answered / 2)
            .bind(7, i);
        chapter.run();
    }
    auto day = db.prepare(
        "insert into tab_rz (A1, A2, A3, B1, B2, D1, A4) values (?1, ?2, ?3, ?2, ?3, ?4, ?5)");
    const auto first = std::chrono::sys_days(std::chrono::year(2024) / 1 / 1);
    for (int i = 0; i < kLogDays; ++i) {
        const int answers = 20 + i % 80;
        const int wrong = i % 17;
        day.bind(1, store::isoDate(std::chrono::system_clock::time_point(first) +
                                   std::chrono::hours(24 * i + 12)))
            .bind(2, answers)
            .bind(3, wrong)
            .bind(4, store::formatDuration(600 + i % 3600))
            .bind(5, store::formatRate(answers, wrong));
        day.run();
    }
    transaction.commit();
}

inline store::DataModule& planningModule() {
    static auto instance = [] {
        const auto path = std::filesystem::temp_directory_path() / "tessaro-bench-planning.sqlite";
        std::filesystem::remove(path);
        {
            store::Database db(path.string(), store::Database::Mode::ReadWriteCreate);
            store::schema::createBank(db);
            fillPlanningBank(db);
        }
        return std::make_unique<store::DataModule>(path);
    }();
    return *instance;
}

} // namespace tessaro::bench
