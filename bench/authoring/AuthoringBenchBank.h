#pragma once

// The 50,000-question synthetic bank the authoring benchmarks run on, built once per run, with
// a chapter to write into, three knowledge points and a question to correct.
#include "SyntheticBank.h"
#include "store/DataModule.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tessaro::bench {

inline store::DataModule& module() {
    static auto instance = [] {
        auto path = std::filesystem::temp_directory_path() / "tessaro-bench-authoring.sqlite";
        std::filesystem::remove(path);
        bank::generateSyntheticBank(path);
        return std::make_unique<store::DataModule>(path);
    }();
    return *instance;
}

inline std::string firstChapter() {
    return module()
        .db()
        .scalarText("select C1 from tab_kmmc where length(C1) = 6 order by bh "
                    "limit 1")
        .value_or("");
}

inline std::vector<std::string> threePoints() {
    std::vector<std::string> points;
    auto st = module().db().prepare("select ftid from tab_rule order by ftid limit 3");
    while (st.step())
        points.push_back(st.text(0));
    return points;
}

/// A question with knowledge points and an explanation, the usual thing to correct.
inline std::string questionToEdit() {
    return module()
        .db()
        .scalarText("select a.A1 from tab_answ a join tab_exer e on e.A1 = a.A1 where a.K3 <> '' "
                    "and e.jx is not null order by a.A1 limit 1")
        .value_or("");
}

} // namespace tessaro::bench
