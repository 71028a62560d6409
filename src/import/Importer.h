#pragma once

#include "ImportItem.h"
#include "Readers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::importing {

/// The subject the import creates for the learner's own questions.
inline constexpr const char* kOwnSubjectName = "我的题库";
/// The chapter an import goes to when none is chosen or named.
inline constexpr const char* kDefaultChapterName = "导入的试题";

/// Where the questions of a file go: a chapter of the syllabus (six-character code), or a new
/// chapter of that name below "我的题库". A 章节 given in the file wins over both.
struct ImportTarget {
    std::string chapterCode;
    std::string newChapterName = kDefaultChapterName;
};

/// What an import would do, before anything is written.
struct Preview {
    Format format = Format::Unknown;
    std::string fileError; ///< the file as a whole cannot be read; nothing else is set
    struct Chapter {
        std::string code; ///< empty for a chapter the import creates
        std::string name;
        std::map<int, int> byType; ///< questions per type code
        int total() const;
    };
    std::vector<Chapter> chapters;
    std::vector<Refusal> refusals; ///< in line order
    int questions = 0;             ///< questions that can be imported, duplicates included
    int duplicates = 0;            ///< of those, same text and answer as one in their chapter

    /// The summary in the learner's words: "将导入 12 道题：单选题 8 道…到“第一章”".
    std::vector<std::string> lines() const;
};

/// Imports the questions a reader found into the bank: they become the learner's own (F1 = 2)
/// with ids of their own ("USI" and a number no other question uses, outside the ids the entry
/// window counts), in one transaction with the question counters, the search index and any
/// chapter rows they need. Nothing is written on failure.
class Importer {
public:
    explicit Importer(store::DataModule& module) : m_module(module) {}

    Preview preview(const ParseResult& parsed, const ImportTarget& target);

    struct Outcome {
        int imported = 0;
        std::string error;  ///< in Chinese, empty on success; the bank is then as it was
        std::string detail; ///< the technical cause of a failure, for the log
    };
    /// Writes every importable question (duplicates only with addDuplicates). progress(done,
    /// total) is called now and then; returning false cancels, leaving the bank as it was.
    Outcome run(const ParseResult& parsed, const ImportTarget& target, bool addDuplicates,
                const std::function<bool(int, int)>& progress = {});

    /// The six-character chapters of the syllabus, code and name, for choosing one.
    std::vector<std::pair<std::string, std::string>> chapters();

private:
    struct Resolved;
    std::vector<Resolved> resolve(const ParseResult& parsed, const ImportTarget& target,
                                  std::vector<Refusal>& refusals);

    store::DataModule& m_module;
};

/// The rich text stored for a question: the stem, then each option as a paragraph "A．…".
richtext::Document questionDocument(const ImportItem& item);

} // namespace tessaro::importing
