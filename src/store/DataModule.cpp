#include "DataModule.h"

#include "Backups.h"
#include "BankLocation.h"
#include "Clock.h"
#include "Durations.h"
#include "Migrations.h"
#include "PaperStore.h"
#include "PlanSettingsStore.h"
#include "PointCatalogueStore.h"
#include "Schema.h"
#include "StudyLogStore.h"
#include "SyllabusStore.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <system_error>

namespace fs = std::filesystem;

namespace tessaro::store {

namespace {

bool isTwo(int flag) {
    return flag == 2;
}

} // namespace

namespace {

ConnectProblem problemOf(schema::BankProblem problem) {
    switch (problem) {
    case schema::BankProblem::None:
        return ConnectProblem::None;
    case schema::BankProblem::NotABank:
        return ConnectProblem::NotABank;
    case schema::BankProblem::NewerVersion:
        return ConnectProblem::NewerVersion;
    case schema::BankProblem::Incomplete:
        return ConnectProblem::Incomplete;
    case schema::BankProblem::Damaged:
        return ConnectProblem::Damaged;
    case schema::BankProblem::Unreadable:
        break;
    }
    return ConnectProblem::Other;
}

} // namespace

DataModule::DataModule(const fs::path& bankPath) : m_path(bankPath) {
    std::error_code ec;
    if (!fs::is_regular_file(bankPath, ec)) {
        refuse(ConnectProblem::Missing, "no question bank at " + bankPath.string());
        return;
    }
    // The bank is locked before it is read, so no other copy can be writing it meanwhile.
    auto lock = std::make_unique<BankLock>(bankPath);
    if (!lock->held()) {
        m_holder = lock->holder();
        refuse(lock->holder() ? ConnectProblem::InUse : ConnectProblem::ReadOnly,
               bankPath.string() + ": " + lock->error());
        return;
    }
    // What a killed snapshot or restore left is of no use and as large as the bank.
    backups::removeLeftovers(backupFolder());
    backups::removeRestoreLeftovers(bankPath);
    try {
        auto db = std::make_unique<Database>(bankPath.string(), Database::Mode::ReadWrite);
        if (sqlite3_db_readonly(db->handle(), "main") == 1) {
            refuse(ConnectProblem::ReadOnly,
                   "the question bank " + bankPath.string() + " cannot be written");
            return;
        }
        // Only the small tables, so that the window opens at once on any bank: every page is
        // read by the whole check beside the window, which takes the day's snapshot after it.
        const auto inspection = schema::inspectBank(*db, schema::Integrity::Light);
        if (inspection.problem != schema::BankProblem::None) {
            refuse(problemOf(inspection.problem), bankPath.string() + ": " + inspection.detail);
            return;
        }
        // A bank of an earlier version is raised now, after a snapshot, before anything else
        // writes to it: when the upgrade fails, the file is left exactly as it was.
        if (const auto raised = migrations::upgradeBank(*db, backupFolder());
            !raised.error.empty()) {
            refuse(ConnectProblem::UpgradeFailed, bankPath.string() + ": " + raised.error);
            return;
        }
        db->exec("pragma journal_mode = wal; pragma synchronous = normal;");
        schema::addLaterIndexes(*db);
        db->onCorruption([this](const std::string& what) { reportDamage(what); });
        m_lock = std::move(lock);
        m_db = std::move(db);
        m_settings = std::make_unique<SettingsStore>(*m_db);
    } catch (const DbError& error) {
        refuse(ConnectProblem::Other, error.what());
    }
}

fs::path DataModule::backupFolder() const {
    return backups::folderFor(m_path.parent_path());
}

void DataModule::reportDamage(const std::string& what) {
    if (m_damaged || !m_db)
        return;
    m_damaged = true;
    m_damage = what;
    // Nothing more is written to a damaged bank: what it still holds is kept as it is for the
    // restore, and every later write fails at once.
    sqlite3_exec(m_db->handle(), "pragma query_only = 1", nullptr, nullptr, nullptr);
    if (m_onDamage)
        m_onDamage(what);
}

void DataModule::refuse(ConnectProblem problem, std::string error) {
    m_problem = problem;
    m_error = std::move(error);
}

std::unique_ptr<DataModule>
DataModule::DataModuleCreate(const std::optional<fs::path>& explicitBank) {
    if (explicitBank)
        return std::make_unique<DataModule>(*explicitBank);
    const auto prepared =
        location::prepareUserBank(location::findAppDir(), location::userDataDir());
    auto module = std::make_unique<DataModule>(prepared.bank);
    if (!prepared.error.empty() && !module->Connected())
        module->m_error = prepared.error;
    return module;
}

Statement& DataModule::cached(const std::string& sql) {
    auto& slot = m_statements[sql];
    if (!slot)
        slot = std::make_unique<Statement>(*m_db, sql);
    slot->reset();
    return *slot;
}

void DataModule::LogAnswer(int firstToday, int wrongNow, int previouslyWrong) {
    int wrongQuestionDelta = 0;
    if (firstToday == 2)
        wrongQuestionDelta = isTwo(wrongNow) ? 1 : 0;
    else if (previouslyWrong == 1 && wrongNow == 2)
        wrongQuestionDelta = 1;
    else if (previouslyWrong == 2 && wrongNow == 1)
        wrongQuestionDelta = -1;
    StudyLogStore(*this).logAnswer(today(), isTwo(firstToday), isTwo(wrongNow), wrongQuestionDelta);
}

void DataModule::CountChapterAnswer(std::string_view chapterCode, int firstEver, int wrongNow) {
    SyllabusStore(*this).countAnswer(chapterCode, isTwo(firstEver), isTwo(wrongNow));
}

void DataModule::CountPointAnswer(const std::vector<std::string>& points,
                                  const std::vector<std::string>& sections,
                                  const std::vector<std::string>& tops, int firstEver,
                                  int wrongNow) {
    PointCatalogueStore(*this).countAnswer(points, sections, tops, isTwo(firstEver),
                                           isTwo(wrongNow));
}

void DataModule::AddStudyTime(std::string_view duration) {
    Transaction tx(*m_db);
    StudyLogStore(*this).addStudyTime(today(), TimeToSeconds(duration).value_or(0));
    SyllabusStore(*this).refreshRates();
    tx.commit();
}

int DataModule::TotalMarks(int paperKind) {
    return PlanSettingsStore(*this).totalMarks(paperKind);
}

void DataModule::DropPaperTable(std::string_view tableName) {
    PaperStore(*this).dropPaper(tableName);
}

AnswerTimeTable DataModule::answerTimes(int paperKind) {
    AnswerTimeTable table;
    for (const auto& type : PlanSettingsStore(*this).typesInTableOrder(paperKind)) {
        table.typeCodes.push_back(type.code);
        table.intervals.push_back(static_cast<int>(std::trunc(type.minutes * 600.0)));
    }
    return table;
}

int DataModule::volumeLevel() {
    return std::clamp(m_settings->integer(Setting::VolumeLevel), 1, 16);
}

} // namespace tessaro::store
