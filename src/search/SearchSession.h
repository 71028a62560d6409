#pragma once

#include "store/QuestionStore.h"
#include "store/SearchIndex.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::search {

/// The search window without its window: the words looked for, the results in their groups,
/// the line that sums them up, and the practice run over the questions found.
class SearchSession {
public:
    /// Pause in typing after which the results follow the words.
    static constexpr int kTypingPauseMs = 250;
    /// Texts taken from the index per search.
    static constexpr std::size_t kLimit = 500;

    explicit SearchSession(store::DataModule& module);

    /// True when the bank holds its search index.
    bool indexReady();
    /// Builds the index; progress(done, total) as SearchIndex::build reports it.
    void buildIndex(const std::function<void(std::int64_t, std::int64_t)>& progress = {});

    /// Looks for the words; empty words clear the results.
    void find(const std::string& words);
    const std::string& words() const { return m_words; }
    const store::SearchResults& results() const { return m_results; }
    /// What the results come to, for the line above them.
    std::string summary() const;

    /// The practice list of the found questions, opening on the one at index; nothing when
    /// there is no such result.
    std::optional<store::QuestionListQuery> practiseFrom(std::size_t index) const;
    /// The hint board of that practice run.
    std::string practiceHint() const;

    /// The words for where a text was found ("题目", "解析", "笔记", "题干").
    static const char* sourceName(store::TextSource source);

private:
    store::DataModule& m_module;
    std::string m_words;
    store::SearchResults m_results;
};

} // namespace tessaro::search
