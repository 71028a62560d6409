#include "PlanSettingsStore.h"

#include "DataModule.h"
#include "Schema.h"
#include "Text.h"

#include <algorithm>
#include <stdexcept>

namespace tessaro::store {

std::optional<PlanSettingsStore::StudyPlan> PlanSettingsStore::studyPlan() {
    auto st = m_module.db().prepare(
        "select PlanMark, PlanAmount, PlanTime from tab_plan order by rowid limit 1");
    if (!st.step())
        return std::nullopt;
    return StudyPlan{static_cast<int>(st.integer(0)), static_cast<int>(st.integer(1)),
                     static_cast<int>(st.integer(2))};
}

std::optional<std::string> PlanSettingsStore::examDate() {
    return m_module.db().scalarText("select ExamDate from tab_plan order by rowid limit 1");
}

void PlanSettingsStore::writeStudyPlan(const StudyPlan& plan, std::string_view examDate) {
    Database& db = m_module.db();
    Transaction transaction(db);
    const auto bindPlan = [&](Statement& st) {
        st.bind(1, plan.planMark).bind(2, plan.planAmount).bind(3, plan.planTime);
        if (examDate.empty())
            st.bindNull(4);
        else
            st.bind(4, examDate);
    };
    auto update = db.prepare(
        "update tab_plan set PlanMark = ?1, PlanAmount = ?2, PlanTime = ?3, ExamDate = ?4 "
        "where rowid = (select min(rowid) from tab_plan)");
    bindPlan(update);
    update.run();
    if (db.changes() == 0) {
        auto insert = db.prepare("insert into tab_plan (PlanMark, PlanAmount, PlanTime, ExamDate) "
                                 "values (?1, ?2, ?3, ?4)");
        bindPlan(insert);
        insert.run();
    }
    transaction.commit();
}

void PlanSettingsStore::saveAnswerTimes(int paperKind, const std::vector<TypeRow>& times) {
    Database& db = m_module.db();
    Transaction transaction(db);
    auto update =
        db.prepare("update " + schema::typeTableName(paperKind) + " set time = ?1 where A1 = ?2");
    for (const TypeRow& row : times) {
        update.bind(1, row.minutes).bind(2, row.code);
        update.run();
    }
    transaction.commit();
}

std::vector<PlanSettingsStore::TypeRow> PlanSettingsStore::types(int paperKind, const char* order) {
    std::vector<TypeRow> rows;
    auto st = m_module.db().prepare("select A1, B1, time from " + schema::typeTableName(paperKind) +
                                    order);
    while (st.step())
        rows.push_back(TypeRow{static_cast<int>(st.integer(0)), st.text(1), st.real(2)});
    return rows;
}

std::vector<PlanSettingsStore::TypeRow> PlanSettingsStore::typesByCode(int paperKind) {
    return types(paperKind, " order by A1 ASC");
}

std::vector<PlanSettingsStore::TypeRow> PlanSettingsStore::typesInTableOrder(int paperKind) {
    return types(paperKind, "");
}

int PlanSettingsStore::totalMarks(int paperKind) {
    auto st = m_module.db().prepare("select sum(B2 * B3) from " + schema::typeTableName(paperKind));
    return st.step() && !st.isNull(0) ? static_cast<int>(st.integer(0)) : 0;
}

std::vector<PlanSettingsStore::PaperType> PlanSettingsStore::paperTypes(int paperKind) {
    std::vector<PaperType> out;
    auto st = m_module.db().prepare("select A1, B1, B2, B3 from " +
                                    schema::typeTableName(paperKind) + " order by rowid");
    while (st.step())
        out.push_back({static_cast<int>(st.integer(0)), trimBlanks(st.text(1)),
                       static_cast<int>(st.integer(2)), static_cast<int>(st.integer(3))});
    return out;
}

PlanSettingsStore::ExamLimits PlanSettingsStore::examLimits() {
    auto st =
        m_module.db().prepare("select LeastMark, ExamTime from tab_plan order by rowid limit 1");
    ExamLimits limits;
    if (st.step()) {
        limits.leastMark = static_cast<int>(st.integer(0));
        limits.examTime = static_cast<int>(st.integer(1));
    }
    return limits;
}

int PlanSettingsStore::passMark(int paperKind) {
    if (const auto own = m_module.settings().storedInteger(Setting::PassMark, paperKind))
        return std::max(0, *own);
    return std::min(std::max(0, examLimits().leastMark), totalMarks(paperKind));
}

void PlanSettingsStore::savePassMark(int paperKind, int marks) {
    m_module.settings().setInteger(Setting::PassMark, marks, paperKind);
}

void PlanSettingsStore::saveExamLimits(const ExamLimits& limits) {
    Database& db = m_module.db();
    db.prepare("update tab_plan set LeastMark = ?, ExamTime = ? "
               "where rowid = (select min(rowid) from tab_plan)")
        .bind(1, limits.leastMark)
        .bind(2, limits.examTime)
        .run();
    if (db.changes() == 0)
        throw DbError("tab_plan holds no row");
}

} // namespace tessaro::store
