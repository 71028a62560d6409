#include "PlanStore.h"

namespace tessaro::store {

std::optional<PlanRow> PlanStore::read() {
    auto st = m_db.prepare("select coalesce(PlanMark, 0), coalesce(PlanAmount, 0), "
                           "coalesce(PlanTime, 0), coalesce(ExamDate, '') "
                           "from tab_plan order by rowid limit 1");
    if (!st.step())
        return std::nullopt;
    return PlanRow{static_cast<int>(st.integer(0)), static_cast<int>(st.integer(1)),
                   static_cast<int>(st.integer(2)), st.text(3)};
}

void PlanStore::write(const PlanRow& plan) {
    Transaction transaction(m_db);
    auto update = m_db.prepare(
        "update tab_plan set PlanMark = ?1, PlanAmount = ?2, PlanTime = ?3, ExamDate = ?4 "
        "where rowid = (select min(rowid) from tab_plan)");
    update.bind(1, plan.planMark).bind(2, plan.planAmount).bind(3, plan.planTime);
    if (plan.examDate.empty())
        update.bindNull(4);
    else
        update.bind(4, plan.examDate);
    update.run();
    if (m_db.changes() == 0) {
        auto insert = m_db.prepare("insert into tab_plan (PlanMark, PlanAmount, PlanTime, "
                                   "ExamDate) values (?1, ?2, ?3, ?4)");
        insert.bind(1, plan.planMark).bind(2, plan.planAmount).bind(3, plan.planTime);
        if (plan.examDate.empty())
            insert.bindNull(4);
        else
            insert.bind(4, plan.examDate);
        insert.run();
    }
    transaction.commit();
}

std::optional<std::string> PlanStore::examDate() {
    auto date = m_db.scalarText("select ExamDate from tab_plan order by rowid limit 1");
    if (date && date->empty())
        return std::nullopt;
    return date;
}

} // namespace tessaro::store
