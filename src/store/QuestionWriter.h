#pragma once

#include "AuthoredQuestion.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {

class DataModule;

/// One question type of a paper kind (a row of tab_tx1..tab_tx5).
struct TypeEntry {
    int code = 0;
    std::string name; ///< B1, trimmed
};

/// Writes the learner's own questions and their corrections, each in one transaction with every
/// counter it touches, so the counters always agree with the rows. It names no table: the rows
/// and counters are written through the stores of their tables.
class QuestionWriter {
public:
    explicit QuestionWriter(DataModule& module) : m_module(module) {}

    /// The question types of a paper kind in ascending code order.
    std::vector<TypeEntry> typeList(int paperKind);

    /// Highest number in the last four characters of the learner's question ids; 0 for none.
    int maxLearnerNumber();
    bool questionExists(const std::string& id);

    /// Inserts the two rows and raises the question counters (store/Counters) of its chapter,
    /// points and catalogue entries. Throws DbError after rolling back.
    void insertQuestion(const NewQuestion& question);

    std::optional<EditableQuestion> loadQuestion(const std::string& id);

    /// Writes the corrected rows, adds 1 to ecount and recounts q of every point and catalogue
    /// entry that the question named before or names now. Throws DbError after rolling back.
    void saveEdit(const EditableQuestion& question);

    /// Sets q of a point to its namings in K3..K12 (store/Counters).
    void RecountPoint(const std::string& ftid);
    /// Sets q of a catalogue entry to the number of questions naming one of its points.
    void recountEntry(const std::string& entryId);
    /// Both recounts for several points and entries, reading the questions once.
    void recount(const std::vector<std::string>& points, const std::vector<std::string>& entries);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
