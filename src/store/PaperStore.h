#pragma once

#include "Database.h"
#include "PaperExportData.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaro::store {

class DataModule;

/// One row of tab_cj: a mock paper and its table.
struct PaperRecord {
    std::string table;                   ///< A1, "tab_exam" + number
    std::string title;                   ///< A3
    int number = 0;                      ///< A3_1
    std::string day;                     ///< D1, ISO date of creation
    std::optional<double> score;         ///< A6, nothing until the paper is marked
    std::optional<std::string> timeUsed; ///< D2, "h:mm:ss", nothing until marked
    std::optional<int> kind;             ///< PaperKind 1..5; nothing on papers of old banks
};

/// The number and table name of the next paper.
struct PaperNumbering {
    int number = 1;
    std::string table = "tab_exam1";
};

/// The mock papers: their records in tab_cj and one table per paper ("tab_exam" + number).
/// The only code that names them. Methods throw DbError on a database failure (dropPaper
/// excepted); callers group writes in a Transaction.
class PaperStore {
public:
    /// The paper columns selected by paperRows(), in question::QuestionRow's reading order
    /// (xx and ecount read as 0), followed by "jx is not null" at this index.
    static constexpr int kHasExplanationColumn = 25;

    explicit PaperStore(DataModule& module) : m_module(module) {}

    /// Removes a paper table and its tab_cj row in one transaction; anything but a paper
    /// table name is ignored, and a paper that cannot be removed stays as it was.
    void dropPaper(std::string_view tableName);

    // Records (tab_cj).
    /// Number and table name continuing from the record with the highest A3_1.
    PaperNumbering nextPaper();
    void addRecord(const PaperRecord& record);
    /// Every record, newest (highest A3_1) first.
    std::vector<PaperRecord> records();
    /// The title (A3) of the paper's record; empty when it has none.
    std::string title(std::string_view table);
    /// Writes score and time of a marked paper; false when the paper has no record.
    bool recordScore(std::string_view table, double score, std::string_view timeUsed);
    /// Deletes the record whether or not its table exists.
    void deleteRecord(std::string_view table);
    /// Records the kind of a paper whose record has none.
    void setKind(std::string_view table, int kind);
    /// avg(A6) over the marked records; nothing when none is marked.
    std::optional<double> averageScore();

    // Paper tables.
    /// Drops a leftover table of that name and creates the paper table empty.
    void createPaperTable(std::string_view table);
    bool hasPaperTable(std::string_view table);
    /// Copies bank questions (tab_answ with the explanation of tab_exer) into the paper; ids
    /// without a tab_exer row are not copied.
    void insertQuestions(std::string_view table, const std::vector<std::string>& ids);
    /// Clears every answer on the paper, so that it starts unanswered.
    void clearAnswers(std::string_view table);
    /// The paper's rows in the order A13, A1; step the statement and read each row with
    /// question::readQuestionRow.
    Statement paperRows(std::string_view table);
    /// The answer given on the paper (E2_1) with E2 and E1 updated alongside.
    void saveAnswer(std::string_view table, std::string_view id, std::string_view answer,
                    std::string_view day);
    void clearAnswer(std::string_view table, std::string_view id);
    /// Voiding on the paper row: F1 = 1 and E2 = "zero"; back: F1 = 0 and E2 = ''.
    void setVoided(std::string_view table, std::string_view id, bool voided);
    void saveNote(std::string_view table, std::string_view id, std::string_view note);
    /// The explanation copied onto the paper; nothing when NULL.
    std::optional<Blob> explanation(std::string_view table, std::string_view id);
    /// Questions whose E2_1 is empty or NULL.
    int unansweredCount(std::string_view table);
    /// Sum of B3 of the kind's types over the questions answered right (case-blind equality).
    double score(std::string_view table, int paperKind);
    /// The paper's questions for its document, ordered by A13, then A1: id, type, key,
    /// explanation and the point ids of K3..K12 (only their ids; the rest is the reader's).
    std::vector<ExportQuestion> exportQuestions(std::string_view table);
    /// The distinct question types and chapters (A13, A10) a paper holds.
    std::vector<std::pair<int, std::string>> typesAndChapters(std::string_view table);

private:
    Database& db();

    DataModule& m_module;
};

} // namespace tessaro::store
