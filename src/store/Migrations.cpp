#include "Migrations.h"

#include "Backups.h"
#include "BookmarkStore.h"
#include "Clock.h"
#include "Database.h"
#include "ReviewLogStore.h"
#include "ReviewSchedulerSm2.h"
#include "ReviewStore.h"
#include "Schema.h"

namespace tessaro::store::migrations {

namespace {

/// 1 → 2: the review schedule, filled from the answers the bank already holds.
void addReviewSchedule(Database& db) {
    ReviewStore::createSm2Schedule(db, today(), Sm2Scheduler().parameters());
}

/// 2 → 3: the review log, and memory states in place of the SM-2 schedule.
void addReviewLog(Database& db) {
    ReviewLogStore::createTable(db);
    ReviewStore::convertToMemoryStates(db);
}

/// 3 → 4: each paper record knows the kind it was drawn for. Papers of older banks are left
/// without one; the records recognise them from their questions when they are listed.
void addPaperKinds(Database& db) {
    // A bank put back to an earlier version by hand may already have the column.
    if (db.scalarInt("select count(*) from pragma_table_info('tab_cj') where name = 'PaperKind'")
            .value_or(0) == 0)
        db.exec("alter table tab_cj add column PaperKind integer");
}

/// 4 → 5: the learner's bookmarks, none yet. The table may already be there in a bank put back
/// to an earlier version by hand; it is then kept as it is.
void addBookmarks(Database& db) {
    BookmarkStore::createTable(db);
}

int versionOf(Database& db) {
    return static_cast<int>(db.scalarInt("pragma user_version").value_or(0));
}

} // namespace

const std::vector<Step>& steps() {
    static const std::vector<Step> all{
        {1, "review schedule", addReviewSchedule},
        {2, "review log", addReviewLog},
        {3, "paper kinds", addPaperKinds},
        {4, "bookmarks", addBookmarks},
    };
    return all;
}

void raise(Database& db, int target) {
    for (const Step& step : steps()) {
        if (step.from < versionOf(db) || step.from >= target)
            continue;
        Transaction tx(db);
        try {
            step.apply(db);
        } catch (const DbError& error) {
            throw DbError("adding the " + std::string(step.purpose) + ": " + error.what());
        }
        db.exec("pragma user_version = " + std::to_string(step.from + 1));
        tx.commit();
    }
}

Outcome upgradeBank(Database& db, const std::filesystem::path& backupFolder) {
    Outcome outcome;
    outcome.from = outcome.to = versionOf(db);
    if (outcome.from >= schema::kVersion)
        return outcome;
    const backups::Outcome snapshot = backups::take(db, backupFolder);
    if (!snapshot.error.empty()) {
        outcome.error = "no snapshot could be taken before the upgrade: " + snapshot.error;
        return outcome;
    }
    outcome.backup = snapshot.file;
    try {
        raise(db, schema::kVersion);
    } catch (const DbError& error) {
        outcome.error =
            "upgrade from version " + std::to_string(versionOf(db)) + " failed: " + error.what();
    }
    outcome.to = versionOf(db);
    return outcome;
}

} // namespace tessaro::store::migrations
