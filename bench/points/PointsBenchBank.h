#pragma once

// Copies of the synthetic banks of 50,000 and 200,000 questions (10,000 and 40,000 knowledge
// points), each with one extra section of 500 articles; and the points and questions the
// benchmarks use.
#include "GeneratedBanks.h"
#include "store/DataModule.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace tessaro::bench {

inline constexpr const char* kLargeSection = "990001";

inline void addLargeSection(store::Database& db) {
    store::Transaction tx(db);
    db.exec("insert into tab_fgmc (id, n, bh, q) values ('99', '大型目录', 999998, 0), "
            "('990001', '五百条的节', 999999, 2500)");
    auto st = db.prepare("insert into tab_rule (ftid, id, sn, n, q) values (?, '990001', ?, ?, ?)");
    const std::string text = "{\\rtf1\\ansi 大型节的条文，供性能测试。\\par}";
    for (int i = 1; i <= 500; ++i) {
        char ftid[16];
        std::snprintf(ftid, sizeof ftid, "990001%03d", i);
        st.reset();
        st.bind(1, ftid)
            .bind(2, "第" + std::to_string(i) + "条")
            .bind(3, store::Blob(text.begin(), text.end()))
            .bind(4, i % 11)
            .run();
    }
    tx.commit();
}

inline store::DataModule& pointsModule(int questions = 50000) {
    static std::map<int, std::unique_ptr<store::DataModule>> modules;
    auto& module = modules[questions];
    if (!module)
        module = std::make_unique<store::DataModule>(
            bankCopy(questions, "points", [](store::DataModule& m) { addLargeSection(m.db()); }));
    return *module;
}

/// The knowledge point most questions refer to.
inline std::string busiestPoint(int questions = 50000) {
    auto st = pointsModule(questions).db().prepare(
        "select ftid from tab_rule order by q desc, ftid limit 1");
    return st.step() ? st.text(0) : std::string();
}

/// A question naming three knowledge points.
inline std::string questionWithThreePoints(int questions = 50000) {
    auto st = pointsModule(questions).db().prepare(
        "select A1 from tab_answ where K5 <> '' and K5 is not null order by A1 limit 1");
    return st.step() ? st.text(0) : std::string();
}

} // namespace tessaro::bench
