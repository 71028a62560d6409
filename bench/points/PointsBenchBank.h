#pragma once

// The 50,000-question synthetic bank with its 10,000 knowledge points, built once per run, with
// one extra section of 500 articles; and the points and questions the benchmarks use.
#include "SyntheticBank.h"
#include "store/DataModule.h"

#include <filesystem>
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

inline const std::filesystem::path& pointsBank() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / "tessaro-bench-points.sqlite";
        std::filesystem::remove(p);
        bank::generateSyntheticBank(p);
        store::Database db(p.string(), store::Database::Mode::ReadWrite);
        addLargeSection(db);
        return p;
    }();
    return path;
}

inline store::DataModule& pointsModule() {
    static auto instance = std::make_unique<store::DataModule>(pointsBank());
    return *instance;
}

/// The knowledge point most questions refer to.
inline std::string busiestPoint() {
    static const std::string ftid = [] {
        auto st = pointsModule().db().prepare("select ftid from tab_rule order by q desc limit 1");
        return st.step() ? st.text(0) : std::string();
    }();
    return ftid;
}

/// A question naming three knowledge points.
inline std::string questionWithThreePoints() {
    static const std::string id = [] {
        auto st = pointsModule().db().prepare(
            "select A1 from tab_answ where K5 <> '' and K5 is not null order by A1 limit 1");
        return st.step() ? st.text(0) : std::string();
    }();
    return id;
}

} // namespace tessaro::bench
