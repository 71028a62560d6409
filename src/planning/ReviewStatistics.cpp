#include "ReviewStatistics.h"

#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/IsoDays.h"
#include "store/ReviewLogStore.h"
#include "store/ReviewStore.h"

#include <chrono>
#include <map>

namespace tessaro::planning {

std::string ReviewStatistics::periodOf(const std::string& day, Period period) {
    switch (period) {
    case Period::Day:
        return day;
    case Period::Month:
        return day.substr(0, 7);
    case Period::Week: {
        const auto parsed = store::parseIsoDay(day);
        if (!parsed)
            return day;
        const std::chrono::weekday weekday(*parsed);
        const int sinceMonday = static_cast<int>((weekday.c_encoding() + 6) % 7);
        return store::addDays(day, -sinceMonday);
    }
    }
    return day;
}

std::vector<ReviewStatistics::Retention> ReviewStatistics::trueRetention(Period period, int count) {
    const std::string today = store::today();
    std::vector<Retention> out;
    // The periods, newest last: step back a day at a time until `count` distinct ones.
    for (std::string day = today; static_cast<int>(out.size()) < count;
         day = store::addDays(day, -1)) {
        const std::string p = periodOf(day, period);
        if (out.empty() || out.back().period != p)
            out.push_back({p});
        if (day.empty())
            break;
    }
    std::map<std::string, Retention*> byPeriod;
    for (auto& r : out)
        byPeriod[r.period] = &r;
    std::string id, last;
    store::ReviewLogStore::forEach(m_module.db(), true, [&](const store::ReviewLogEntry& e) {
        const bool learned = e.id == id && e.day > last;
        if (e.id != id || e.day > last) {
            id = e.id;
            last = e.day;
        }
        if (!learned)
            return;
        const auto it = byPeriod.find(periodOf(e.day, period));
        if (it == byPeriod.end())
            return;
        it->second->reviews += 1;
        it->second->right += e.grade > 1 ? 1 : 0;
    });
    return {out.rbegin(), out.rend()};
}

std::vector<ReviewStatistics::DueDay> ReviewStatistics::dueAhead(int days) {
    const std::string today = store::today();
    std::vector<DueDay> out;
    for (int i = 0; i < days; ++i)
        out.push_back({store::addDays(today, i)});
    for (const auto& [id, state] : store::ReviewStore::states(m_module.db())) {
        const int in = state.due <= today ? 0 : store::daysBetween(today, state.due).value_or(days);
        if (in < days)
            out[static_cast<std::size_t>(in)].questions += 1;
    }
    return out;
}

double ReviewStatistics::estimatedKnowledge() {
    store::Database& db = m_module.db();
    const store::ReviewScheduler scheduler(store::ReviewStore::settings(db));
    const std::string today = store::today();
    double sum = 0;
    for (const auto& [id, state] : store::ReviewStore::states(db))
        sum += scheduler.recall(state, today);
    return sum;
}

} // namespace tessaro::planning
