#pragma once

// The synthetic banks the practice benchmarks run on (copies of the shared generated banks),
// and the chapters whose question lists come closest to a size.
#include "GeneratedBanks.h"
#include "practice/QuestionLists.h"
#include "store/DataModule.h"
#include "store/JetSql.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace tessaro::bench {

/// A copy of the synthetic bank of the given number of questions, made once per run.
inline const std::filesystem::path& bankOf(int questions) {
    static std::map<int, std::filesystem::path> banks;
    auto& path = banks[questions];
    if (path.empty())
        path = bankCopy(questions, "practice");
    return path;
}

inline store::DataModule& moduleOf(int questions) {
    static std::map<int, std::unique_ptr<store::DataModule>> modules;
    auto& module = modules[questions];
    if (!module)
        module = std::make_unique<store::DataModule>(bankOf(questions));
    return *module;
}

inline const std::filesystem::path& largeBank() {
    return bankOf(50000);
}

inline store::DataModule& module() {
    return moduleOf(50000);
}

/// The syllabus row whose question list comes nearest the given size. Chapters of the synthetic
/// bank hold a few dozen questions, so for larger sizes this is a section or a part: the list is
/// built the same way for any code.
inline std::string chapterOfAbout(store::DataModule& module, int size) {
    auto st = module.db().prepare(
        "select C1 from tab_kmmc k where length(C1) between 2 and 6 and C1 not like '0%' order by "
        "abs((select count(*) from tab_answ a where a.A10 >= k.C1 and a.A10 < k.C1 || "
        "char(1114111)) - ?), C1 limit 1");
    st.bind(1, size);
    return st.step() ? st.text(0) : std::string("1");
}

inline std::string chapterOfAbout2000(store::DataModule& module) {
    return chapterOfAbout(module, 2000);
}

inline std::string chapterOfAbout2000() {
    static const std::string code = chapterOfAbout2000(module());
    return code;
}

inline store::QuestionListQuery newQuestionsOf(const std::string& code) {
    return practice::questionListFor(practice::PracticeMode::NewQuestions, code);
}

} // namespace tessaro::bench
