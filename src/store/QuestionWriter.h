#pragma once

#include "Database.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {

/// One question type of a paper kind (a row of tab_tx1..tab_tx5).
struct TypeEntry {
    int code = 0;
    std::string name; ///< B1, trimmed
};

/// A new question as the entry window saves it.
struct NewQuestion {
    std::string id;
    std::string answer;
    int optionCount = 1;
    std::string chapter;
    int type = 0;
    std::vector<std::string> points; ///< K3 onwards, at most ten
    Blob content;                    ///< A15, RTF
    std::optional<Blob> explanation; ///< jx, RTF; nothing leaves it NULL
};

/// A question as the edit window shows and saves it.
struct EditableQuestion {
    std::string id;
    std::string answer;
    int optionCount = 1;
    int type = 0;
    std::vector<std::string> points; ///< the non-empty K3..K12 in column order
    Blob content;
    std::optional<Blob> explanation;
    std::optional<Blob> stem; ///< the group's stem, only for a grouped question
    int ecount = 0;

    bool grouped() const { return id.find('-') != std::string::npos; }
    std::string groupId() const { return id.substr(0, 16); }
};

/// Writes the learner's own questions and their corrections, each in one transaction with every
/// counter it touches, so the counters always agree with the rows.
class QuestionWriter {
public:
    static constexpr int kMaxPoints = 10;

    explicit QuestionWriter(Database& db) : m_db(db) {}

    /// The question types of a paper kind in ascending code order.
    std::vector<TypeEntry> typeList(int paperKind);

    /// Highest number in the last four characters of the learner's question ids (those
    /// beginning with "U"); ids not ending in four digits are passed over. 0 when there is none.
    int maxLearnerNumber();
    bool questionExists(const std::string& id);

    /// Inserts the two rows and raises C3 of the chapter and its leading codes, q of every
    /// point and q of the catalogue entries of the points (each entry once). Throws DbError
    /// after rolling back.
    void insertQuestion(const NewQuestion& question);

    std::optional<EditableQuestion> loadQuestion(const std::string& id);

    /// Writes the corrected rows, adds 1 to ecount and recounts q of every point and catalogue
    /// entry that the question named before or names now. Throws DbError after rolling back.
    void saveEdit(const EditableQuestion& question);

    /// Sets q of a point to the number of questions naming it in K3..K12.
    void RecountPoint(const std::string& ftid);
    /// Sets q of a catalogue entry to the number of questions naming one of its points.
    void recountEntry(const std::string& entryId);
    /// Both recounts for several points and entries, reading the questions once.
    void recount(const std::vector<std::string>& points, const std::vector<std::string>& entries);

private:
    std::vector<std::string> pointsOf(const std::string& id);
    void raisePoints(const std::vector<std::string>& points);
    void raiseChapter(const std::string& chapter);

    Database& m_db;
};

/// The catalogue entries a point belongs to at the levels the counters use: its first two, four
/// and six characters, each once, in that order.
std::vector<std::string> entriesOfPoints(const std::vector<std::string>& points);

} // namespace tessaro::store
