#pragma once

#include "Database.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class DataModule;

/// One syllabus row (tab_kmmc) with its counters.
struct ChapterRow {
    std::string C1;   ///< code; its length is the level
    std::string C1_1; ///< heading shown in the practice window
    std::string C2;   ///< name
    long long C3 = 0, C4 = 0, D1 = 0, D2 = 0;
    std::string C6; ///< score text
    /// The number of characters of the code: 1 subject, 2 part, 4 section, 6 chapter.
    int level() const;
};

/// Sums over the chapters (six-character codes).
struct SyllabusTotals {
    long long questions = 0;
    long long answers = 0;
    long long wrong = 0;
};

/// The counters of a row drawn in the statistics charts.
struct ChartChapter {
    std::string name;        ///< C2
    long long questions = 0; ///< C3
    long long answered = 0;  ///< C4: questions answered at least once
    long long answers = 0;   ///< D1
    long long wrong = 0;     ///< D2
};

/// The syllabus tree and its counters, tab_kmmc: the only code that names that table.
class SyllabusStore {
public:
    explicit SyllabusStore(DataModule& module) : m_module(module) {}

    /// Every row but the placeholder 'xx', in the tree's order.
    std::vector<ChapterRow> chapters();
    /// The row of that code as chapters() reads it; nothing for no row.
    std::optional<ChapterRow> chapter(std::string_view code);
    SyllabusTotals totals();
    /// A chapter's heading (C1_1) and whether it has study guidance; nothing for no row.
    struct Heading {
        std::string label;
        bool hasGuidance = false;
    };
    std::optional<Heading> heading(std::string_view code);
    /// A chapter's name (C2) as stored, nothing for no row.
    std::optional<std::string> name(std::string_view code);
    /// The chapter's study guidance as stored (rich text), nothing when NULL or no row.
    std::optional<Blob> guidance(std::string_view code);
    /// The names of the subjects 1..5 by number, as stored.
    std::map<int, std::string> subjectNames();

    /// The rows marked for the statistics charts (C7 = "0"), in stored order.
    std::vector<ChartChapter> chartChapters();
    /// The questions of all charted rows; 0 when there are none.
    long long chartQuestions();

    /// One answer counted on a chapter and each of its leading parts (C4, D1, D2).
    void countAnswer(std::string_view chapterCode, bool firstEver, bool wrong);
    /// Recomputes every chapter's score text C6 from D1 and D2.
    void refreshRates();

    // Rows of the learner's own (the import's "我的题库").
    /// The code of the subject row of that name, nothing when there is none.
    std::optional<std::string> subjectNamed(std::string_view name);
    /// A one-character code no row uses, trying the characters in order; nothing when all are.
    std::optional<std::string> freeSubjectCode(std::string_view candidates);
    /// The codes of the rows directly below a code (one level down), in code order.
    std::vector<std::string> childCodes(std::string_view parent, std::size_t childLength);
    /// Adds an empty row after every other one in display order, charted like the shipped ones.
    void addRow(std::string_view code, std::string_view label, std::string_view name);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
