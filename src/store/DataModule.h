#pragma once

#include "AnswerTimeTable.h"
#include "BankLock.h"
#include "Database.h"
#include "QuestionTypes.h"
#include "SettingsStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessaro::store {

/// The flags of one answer event, each 1 or 2 as the counters expect them.
struct AnswerFlags {
    int firstToday = 1;      ///< 2: the question's last answer was not today
    int wrongNow = 1;        ///< 2: the new answer differs from the key
    int previouslyWrong = 1; ///< 2: the stored last answer differs from the key (or is empty)
    int firstEver = 1;       ///< 2: the question was never answered
};

/// Why a bank could not be opened.
enum class ConnectProblem {
    None,
    Missing,       ///< no file at the path
    InUse,         ///< another copy of the program has it open
    ReadOnly,      ///< the file or its folder cannot be written
    NotABank,      ///< not a Tessaro question bank
    NewerVersion,  ///< made by a newer version of the program
    Incomplete,    ///< a table or column the program uses is missing
    Damaged,       ///< pages that do not read back
    UpgradeFailed, ///< made by an earlier version and could not be raised; left as it was
    Other,
};

/// Owner of the one connection to the learner's bank, and of the counters every recorded
/// answer updates. Errors from the counters propagate as DbError to the caller, which runs them
/// inside the transaction of the answer they belong to.
class DataModule {
public:
    /// Opens an existing bank; never creates, replaces or repairs one. Connected() tells how it
    /// went and connectError() why not.
    explicit DataModule(const std::filesystem::path& bankPath);

    /// Resolves the asset folder and the learner's bank (copying the shipped one on first start,
    /// unless an explicit bank is named) and opens it.
    static std::unique_ptr<DataModule>
    DataModuleCreate(const std::optional<std::filesystem::path>& explicitBank = std::nullopt);

    bool Connected() const { return m_db != nullptr; }
    const std::string& connectError() const { return m_error; }
    ConnectProblem connectProblem() const { return m_problem; }
    /// When another copy holds the bank: that copy's process id, if it could be read.
    std::optional<long> lockHolder() const { return m_holder; }
    /// Where snapshots of this bank are kept: "backups" beside it.
    std::filesystem::path backupFolder() const;
    Database& db() { return *m_db; }
    const std::filesystem::path& bankPath() const { return m_path; }

    void LogAnswer(int firstToday, int wrongNow, int previouslyWrong);
    void CountChapterAnswer(std::string_view chapterCode, int firstEver, int wrongNow);
    /// The lists hold knowledge-point ids, their 6-character sections and 2-character top
    /// entries; a row is counted once per answer however often it is named.
    void CountPointAnswer(const std::vector<std::string>& points,
                          const std::vector<std::string>& sections,
                          const std::vector<std::string>& tops, int firstEver, int wrongNow);
    /// Adds a window's duration to today's study time and refreshes every chapter's rate.
    void AddStudyTime(std::string_view duration);

    /// Full marks of a paper of the given kind: the sum of B2 × B3 over its type table.
    int TotalMarks(int paperKind);
    /// Removes a paper table and its tab_cj row; anything but a paper table name is ignored.
    void DropPaperTable(std::string_view tableName);
    /// The answer times of a paper kind's question types, as gauge intervals.
    AnswerTimeTable answerTimes(int paperKind);

    /// The bank's named settings, and the watch on their changes.
    SettingsStore& settings() { return *m_settings; }
    /// The configured output volume 1..16.
    int volumeLevel();

    /// A prepared statement kept for the life of the connection.
    Statement& cached(const std::string& sql);

    /// True once the bank was found damaged while open: by a call that met SQLITE_CORRUPT or
    /// SQLITE_NOTADB, or by reportDamage(). From then on the connection writes nothing.
    bool damaged() const { return m_damaged; }
    /// What was found; empty while the bank is not known to be damaged.
    const std::string& damage() const { return m_damage; }
    /// The whole check of the bank found damage (called on the thread that uses the module).
    void reportDamage(const std::string& what);
    /// Called once, on the thread that met it, when the bank is first found damaged.
    void onDamage(std::function<void(const std::string&)> listener) {
        m_onDamage = std::move(listener);
    }

private:
    void refuse(ConnectProblem problem, std::string error);

    std::filesystem::path m_path;
    std::unique_ptr<BankLock> m_lock; // held for as long as the connection is open
    std::unique_ptr<Database> m_db;
    std::unique_ptr<SettingsStore> m_settings;
    std::string m_error;
    ConnectProblem m_problem = ConnectProblem::None;
    std::optional<long> m_holder;
    std::unordered_map<std::string, std::unique_ptr<Statement>> m_statements;
    bool m_damaged = false;
    std::string m_damage;
    std::function<void(const std::string&)> m_onDamage;
};

} // namespace tessaro::store
