#pragma once

#include "Database.h"
#include "UpdateCheck.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tessaro::store {

/// The identity row of an update file: the upgrade's id and the product it is meant for.
struct UpdateIdentity {
    std::string sjbs;
    std::string cpbs;
};

/// The stages of a merge, reported as each begins.
enum class MergeStep { Syllabus, Contents, Questions, Points, Catalogue, Counters, Identity };

/// Merges an update file into the bank (tab_kmmc, tab_exer, tab_answ, tab_rule, tab_fgmc and the
/// tab_sj identity row). The file is attached read-only under its path as a bound value, so no
/// path can change the statements, and it is detached when the object goes away or close() is
/// called. The update file itself is never written.
class BankUpgrade {
public:
    explicit BankUpgrade(Database& bank);
    ~BankUpgrade();
    BankUpgrade(const BankUpgrade&) = delete;
    BankUpgrade& operator=(const BankUpgrade&) = delete;

    /// Attaches the file. False, with nothing attached, when it cannot be read as an update file:
    /// missing, a folder, not a database, not stamped as ours, a whole bank, or without tab_sj.
    bool open(const std::filesystem::path& file);

    /// The check of the attached file's make-up (UpdateCheck::structure), which reads none of
    /// its rows: run it before anything else reads the file.
    std::optional<UpdateFinding> checkMakeUp(const std::atomic<bool>* stop = nullptr);
    /// The whole check of the attached file: its make-up, then every row (UpdateCheck). merge()
    /// runs it first unless it passed.
    std::optional<UpdateFinding> check(const std::atomic<bool>* stop = nullptr);
    /// Detaches the attached file, if any.
    void close();

    /// The first identity row of the attached file; empty texts when tab_sj has no row.
    UpdateIdentity identity();
    /// True when the bank holds a tab_sj row of this product.
    bool productKnown(const std::string& cpbs);
    /// True when the bank already holds this upgrade's tab_sj row.
    bool alreadyApplied(const std::string& sjbs);
    /// Questions the attached file carries; 0 when its tab_answ cannot be read.
    std::int64_t questionCount();

    /// Copies the five tables with the bank's own column lists (but for the learner's columns,
    /// which keep the bank's defaults), recomputes the counters the new rows touch (C3 of their
    /// chapters and ancestors, q of their points and catalogue entries) and adds the identity
    /// row, all in one transaction. False, with the bank as it was, when the file fails its
    /// check, a table is missing, its columns differ from the bank's, or a row collides with a
    /// key.
    bool merge(const UpdateIdentity& identity, const std::function<void(MergeStep)>& onStep = {});

    /// Why the last open() or merge() failed, for diagnostics.
    const std::string& lastError() const { return m_error; }

private:
    bool isUpdateFile();
    bool sameColumns(const char* table);
    void copyTable(const char* table);
    void recountCounters();

    Database& m_bank;
    bool m_attached = false;
    bool m_madeUp = false;  // checkMakeUp() passed for the attached file
    bool m_checked = false; // check() passed for the attached file
    std::string m_error;
};

} // namespace tessaro::store
