#include "StudyLogStore.h"

#include "DataModule.h"
#include "Durations.h"

namespace tessaro::store {

void StudyLogStore::logAnswer(std::string_view day, bool firstToday, bool wrong,
                              int wrongQuestionDelta) {
    Statement& update = m_module.cached("update tab_rz set A2=A2+1, A3=A3+?1, B1=B1+?2, "
                                        "B2=max(0, B2+?3) where A1=?4");
    update.bind(1, wrong ? 1 : 0)
        .bind(2, firstToday ? 1 : 0)
        .bind(3, wrongQuestionDelta)
        .bind(4, day)
        .run();
    if (m_module.db().changes() > 0)
        return;
    Statement& insert =
        m_module.cached("insert into tab_rz (A1, A2, A3, B1, B2) values (?1, 1, ?2, 1, ?2)");
    insert.bind(1, day).bind(2, wrong ? 1 : 0).run();
}

void StudyLogStore::addStudyTime(std::string_view day, long long seconds) {
    Statement& read = m_module.cached("select A2, A3, D1 from tab_rz where A1=?");
    read.bind(1, day);
    if (read.step()) {
        const std::string rate = formatRate(read.integer(0), read.integer(1));
        const auto stored = TimeToSeconds(read.text(2)).value_or(0);
        read.reset();
        Statement& write = m_module.cached("update tab_rz set A4=?1, D1=?2 where A1=?3");
        write.bind(1, rate).bind(2, formatDuration(stored + seconds)).bind(3, day).run();
        return;
    }
    read.reset();
    // A day of reading without an answer still counts its time.
    if (seconds <= 0)
        return;
    Statement& insert = m_module.cached("insert into tab_rz (A1, A4, D1) values (?1, ?2, ?3)");
    insert.bind(1, day).bind(2, formatRate(0, 0)).bind(3, formatDuration(seconds)).run();
}

std::optional<StudyLogStore::Day> StudyLogStore::day(std::string_view day) {
    auto st = m_module.db().prepare("select A2, D1 from tab_rz where A1 = ?");
    st.bind(1, day);
    if (!st.step())
        return std::nullopt;
    return Day{st.integer(0), st.optionalText(1)};
}

std::vector<StudyLogStore::LogDay> StudyLogStore::daysNewestFirst() {
    std::vector<LogDay> days;
    auto st = m_module.db().prepare("select A1, B1, B2, A2, A3, D1, coalesce(A4, '') "
                                    "from tab_rz order by A1 desc");
    while (st.step()) {
        days.push_back(LogDay{st.text(0), static_cast<int>(st.integer(1)),
                              static_cast<int>(st.integer(2)), static_cast<int>(st.integer(3)),
                              static_cast<int>(st.integer(4)), st.optionalText(5), st.text(6)});
    }
    return days;
}

StudyLogStore::Totals StudyLogStore::totals() {
    auto st = m_module.db().prepare(
        "select coalesce(sum(A2), 0) as count_d1, coalesce(sum(A3), 0) as count_d2 from tab_rz");
    st.step();
    return Totals{st.integer(0), st.integer(1)};
}

} // namespace tessaro::store
