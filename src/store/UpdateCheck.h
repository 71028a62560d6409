#pragma once

#include "Database.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro::store {

/// Why an update file is refused before anything of it is merged.
enum class UpdateFault {
    Damaged,     ///< SQLite's integrity check fails, or the file does not read
    NotPlain,    ///< a view, trigger, virtual table, computed column or unknown table or index
    BadValue,    ///< NULL, of the wrong type, out of range, or an id or code against the rules
    TooLong,     ///< a text or rich text longer than any the program writes
    UnknownType, ///< a question type the program does not know
    Dangling,    ///< names a chapter, point, catalogue entry, group or question that is nowhere
    NotRichText, ///< rich text the program's reader does not read
    Stopped,     ///< the check was stopped before it ended
};

/// The first thing wrong with an update file, and where.
struct UpdateFinding {
    UpdateFault fault = UpdateFault::BadValue;
    std::string table;  ///< empty for the file as a whole
    std::string row;    ///< the row's key, as text; empty for a table as a whole
    std::string column; ///< empty when the finding is about no one column
    std::string detail; ///< what is wrong, in words, for diagnostics

    /// "table [row] column: detail".
    std::string describe() const;
};

/// The check of an attached update file that runs before the merge, so that nothing the file
/// holds is trusted: first its make-up, read from its schema alone, then every row. The file
/// is refused whole at the first finding.
class UpdateCheck {
public:
    /// `schema` is the name the file is attached under; while `stop` is set the check ends at
    /// its next step with a Stopped finding.
    UpdateCheck(Database& db, std::string schema, const std::atomic<bool>* stop = nullptr);
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    /// The file's make-up, before any of its rows is read: only the tables and indexes an update
    /// file has (no views, triggers, virtual tables, computed columns, other tables or indexes),
    /// then SQLite's integrity check of every page.
    std::optional<UpdateFinding> structure();

    /// Every row of the merged tables and the identity table: ids, codes and lengths within
    /// their bounds, references that resolve in the file or the bank, rich text the reader
    /// reads. A table whose columns differ from the bank's is left to the merge, which refuses
    /// it. Run after structure().
    std::optional<UpdateFinding> rows();

    /// True for the columns that hold the learner's own data (answers, notes, counters of
    /// answers and their rates): the merge never takes them from a file, so they get the bank's
    /// defaults.
    static bool isLearnerColumn(std::string_view table, std::string_view column);

    /// Empty when the bytes read as RTF without repairs; otherwise what is wrong.
    static std::string richTextProblem(const Blob& bytes);

private:
    struct Keys;

    std::optional<UpdateFinding> makeUp();
    std::optional<UpdateFinding> integrity();
    void loadKeys();
    std::optional<UpdateFinding> chapters();
    std::optional<UpdateFinding> entries();
    std::optional<UpdateFinding> points();
    std::optional<UpdateFinding> questions();
    std::optional<UpdateFinding> contents();
    std::optional<UpdateFinding> identity();
    bool sameColumns(const char* table);
    bool stopped() const;
    /// " from <schema>.<table>".
    std::string from(const char* table) const;

    Database& m_db;
    std::string m_schema;
    const std::atomic<bool>* m_stop;
    std::unique_ptr<Keys> m_keys;
};

} // namespace tessaro::store
