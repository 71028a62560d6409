#pragma once

#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

/// One row of tab_cj: a mock paper and its table.
struct PaperRecord {
    std::string table;                   ///< A1, "tab_exam" + number
    std::string title;                   ///< A3
    int number = 0;                      ///< A3_1
    std::string day;                     ///< D1, ISO date of creation
    std::optional<double> score;         ///< A6, nothing until the paper is marked
    std::optional<std::string> timeUsed; ///< D2, "h:mm:ss", nothing until marked
};

/// The number and table name of the next paper.
struct PaperNumbering {
    int number = 1;
    std::string table = "tab_exam1";
};

/// A question of the exam pool, as the draws filter it.
struct PoolQuestion {
    std::string id;      ///< A1
    int type = 0;        ///< A13
    std::string chapter; ///< A10
};

/// One row of a kind's question-type table tab_tx1..tab_tx5, in table order.
struct PaperTypeRow {
    int code = 0;     ///< A1, question-type code
    std::string name; ///< B1, trimmed
    int count = 0;    ///< B2, questions of the type in a full paper
    int marks = 0;    ///< B3, marks per right answer
};

/// The examination settings of the first tab_plan row.
struct ExamLimits {
    int leastMark = 0; ///< LeastMark, pass mark in whole marks
    int examTime = 0;  ///< ExamTime, time limit in seconds
};

/// The one place that names tab_cj and the paper tables, and reads what the exam needs of
/// tab_answ (the pool), tab_exer (content), tab_tx1..5 and tab_plan. Every method throws DbError
/// on a database failure; callers group writes in a Transaction.
class PaperStore {
public:
    /// The paper columns selected by paperRows(), in practice::QuestionRow's reading order
    /// (xx and ecount read as 0), followed by "jx is not null" at index 25.
    static constexpr int kHasExplanationColumn = 25;

    explicit PaperStore(Database& db) : m_db(db) {}

    // Records (tab_cj).
    /// Number and table name continuing from the record with the highest A3_1.
    PaperNumbering nextPaper();
    void addRecord(const PaperRecord& record);
    /// Every record, newest (highest A3_1) first.
    std::vector<PaperRecord> records();
    std::optional<PaperRecord> record(std::string_view table);
    /// Writes score and time of a marked paper; false when the paper has no record.
    bool recordScore(std::string_view table, double score, std::string_view timeUsed);
    /// Deletes the record whether or not its table exists.
    void deleteRecord(std::string_view table);
    /// Records whose score reaches at least the given marks.
    int countScoringAtLeast(int marks);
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
    /// practice::readQuestionRow.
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

    // What the draw reads.
    /// The kind's question types in table order.
    std::vector<PaperTypeRow> paperTypes(int paperKind);
    /// Questions of the chapters beginning with one of the prefixes, not voided, least-answered
    /// first (E3, then A1).
    std::vector<PoolQuestion> pool(const std::vector<std::string>& chapterPrefixes);

    // Question content.
    struct Content {
        bool found = false;
        Blob text;              ///< tab_exer.A15
        std::optional<Blob> jx; ///< tab_exer.jx
        Blob heading;           ///< tab_title.A15 of the group, '' when missing
    };
    Content content(std::string_view id, bool grouped);

    // Settings (first tab_plan row).
    ExamLimits limits();
    void saveLimits(const ExamLimits& limits);

private:
    Database& m_db;
};

} // namespace tessaro::store
