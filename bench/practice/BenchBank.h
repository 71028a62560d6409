#pragma once

// The 50,000-question synthetic bank the practice benchmarks run on, built once per run, and
// the chapter whose question list comes closest to 2,000 questions.
#include "SyntheticBank.h"
#include "practice/QuestionLists.h"
#include "store/DataModule.h"
#include "store/JetSql.h"
#include "store/SharedValues.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace tessaro::bench {

/// A synthetic bank of the given number of questions (chapters and points grow with it),
/// generated once per run.
inline const std::filesystem::path& bankOf(int questions) {
    static std::map<int, std::filesystem::path> banks;
    auto& path = banks[questions];
    if (path.empty()) {
        path = std::filesystem::temp_directory_path() /
               ("tessaro-bench-practice-" + std::to_string(questions) + ".sqlite");
        std::filesystem::remove(path);
        bank::SyntheticOptions options;
        options.questions = questions;
        options.chapterRows = 3000 * questions / 50000;
        options.points = 10000 * questions / 50000;
        bank::generateSyntheticBank(path, options);
    }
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

/// The six-character chapter whose question list comes nearest the given size.
inline std::string chapterOfAbout(store::DataModule& module, int size) {
    auto st = module.db().prepare(
        "select A10 from tab_answ where length(A10) = 6 group by A10 order by abs(count(*) - ?), "
        "A10 limit 1");
    st.bind(1, size);
    return st.step() ? st.text(0) : std::string("1");
}

/// The syllabus row whose question list is nearest 2,000 questions. Chapters of the synthetic
/// bank hold a few hundred, so this is usually a part (two characters): the list is built the
/// same way for any code.
inline std::string chapterOfAbout2000() {
    static const std::string code = [] {
        auto st = module().db().prepare(
            "select C1 from tab_kmmc k where length(C1) between 2 and 6 order by "
            "abs((select count(*) from tab_answ a where substr(a.A10, 1, length(k.C1)) = k.C1) "
            "- 2000) limit 1");
        return st.step() ? st.text(0) : std::string("1");
    }();
    return code;
}

inline void shareListOf(const std::string& code) {
    const auto query = practice::questionListFor(practice::PracticeMode::NewQuestions, code);
    store::shared().QuestionListSql = query.sql;
    store::shared().QuestionListParams = query.params;
}

} // namespace tessaro::bench
