#include "HistoryTally.h"

#include "ForecastRules.h"

#include <algorithm>
#include <tuple>

namespace tessaro::forecast {

HistoryTally::HistoryTally(std::string today) : m_today(std::move(today)) {}

double HistoryTally::weightOf(const std::string& day) {
    const auto found = m_dayWeights.find(day);
    if (found != m_dayWeights.end())
        return found->second;
    const std::optional<int> age = daysBetweenIso(day, m_today);
    const double weight = decayWeight(age ? *age : rules::kUnknownDayAge);
    m_dayWeights.emplace(day, weight);
    return weight;
}

void HistoryTally::add(const store::AnswerState& question) {
    std::string key = std::to_string(question.type);
    key += ':';
    key += question.chapter;
    auto [slot, added] = m_index.try_emplace(std::move(key), m_cells.size());
    if (added) {
        m_cells.push_back({question.type, question.chapter});
        m_sorted = false;
    }
    for (HistoryCell* cell : {&m_cells[slot->second], &m_total}) {
        cell->questions += 1;
        if (!question.answered)
            continue;
        const double weight = weightOf(question.day);
        cell->answered += 1;
        cell->onWrongList += question.onWrongList ? 1 : 0;
        cell->weight += weight;
        cell->weightedRight += weight * observedValue(question.right, question.onWrongList);
    }
}

const std::vector<HistoryCell>& HistoryTally::cells() const {
    if (!m_sorted) {
        std::sort(m_cells.begin(), m_cells.end(), [](const HistoryCell& a, const HistoryCell& b) {
            return std::tie(a.type, a.chapter) < std::tie(b.type, b.chapter);
        });
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            m_index[std::to_string(m_cells[i].type) + ':' + m_cells[i].chapter] = i;
        m_sorted = true;
    }
    return m_cells;
}

std::vector<const HistoryCell*> HistoryTally::cellsBelow(int type,
                                                         const std::string& prefix) const {
    const std::vector<HistoryCell>& all = cells();
    auto it = std::lower_bound(all.begin(), all.end(), std::tie(type, prefix),
                               [](const HistoryCell& cell, const auto& key) {
                                   return std::tie(cell.type, cell.chapter) < key;
                               });
    std::vector<const HistoryCell*> out;
    for (; it != all.end() && it->type == type && it->chapter.starts_with(prefix); ++it)
        out.push_back(&*it);
    return out;
}

} // namespace tessaro::forecast
