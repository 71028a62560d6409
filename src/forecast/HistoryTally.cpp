#include "HistoryTally.h"

#include "ForecastRules.h"
#include "store/IsoDays.h"

#include <algorithm>
#include <tuple>

namespace tessaro::forecast {

HistoryTally::HistoryTally(std::string today) : m_today(std::move(today)) {}

double HistoryTally::weightOf(const std::string& day) {
    const auto found = m_dayWeights.find(day);
    if (found != m_dayWeights.end())
        return found->second;
    const std::optional<int> age = store::daysBetween(day, m_today);
    const double weight = decayWeight(age ? *age : rules::kUnknownDayAge);
    m_dayWeights.emplace(day, weight);
    return weight;
}

namespace {

/// A type and a chapter of at most six characters as one number, for a quick look-up.
std::optional<std::uint64_t> packed(int type, const std::string& chapter) {
    if (chapter.size() > 6 || type < 0 || type > 0xffff)
        return std::nullopt;
    std::uint64_t key = static_cast<std::uint64_t>(type);
    for (std::size_t i = 0; i < chapter.size(); ++i)
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(chapter[i])) << (16 + 8 * i);
    return key;
}

} // namespace

HistoryCell& HistoryTally::cellOf(int type, const std::string& chapter) {
    if (m_index.empty() && m_longIndex.empty())
        for (std::size_t i = 0; i < m_cells.size(); ++i) // after sorting
            if (const auto key = packed(m_cells[i].type, m_cells[i].chapter))
                m_index.emplace(*key, i);
            else
                m_longIndex.emplace(std::to_string(m_cells[i].type) + ':' + m_cells[i].chapter, i);
    const std::size_t next = m_cells.size();
    const auto key = packed(type, chapter);
    const std::size_t at =
        key ? m_index.try_emplace(*key, next).first->second
            : m_longIndex.try_emplace(std::to_string(type) + ':' + chapter, next).first->second;
    if (at == next) {
        m_cells.push_back({type, chapter});
        m_sorted = false;
    }
    return m_cells[at];
}

void HistoryTally::useMemoryModel(const store::ReviewSettings& settings) {
    m_memory.emplace(settings);
}

void HistoryTally::add(const store::AnswerState& question) {
    double observed = 0;
    if (question.answered)
        observed = m_memory && question.stability > 0
                       ? m_memory->recall({question.stability, 0, question.lastReview, {}}, m_today)
                       : observedValue(question.right, question.onWrongList);
    for (HistoryCell* cell : {&cellOf(question.type, question.chapter), &m_total}) {
        cell->questions += 1;
        if (!question.answered)
            continue;
        const double weight = weightOf(question.day);
        cell->answered += 1;
        cell->onWrongList += question.onWrongList ? 1 : 0;
        cell->weight += weight;
        cell->weightedRight += weight * observed;
    }
}

const std::vector<HistoryCell>& HistoryTally::cells() const {
    if (!m_sorted) {
        std::sort(m_cells.begin(), m_cells.end(), [](const HistoryCell& a, const HistoryCell& b) {
            return std::tie(a.type, a.chapter) < std::tie(b.type, b.chapter);
        });
        m_index.clear(); // positions changed: cellOf() rebuilds it when needed
        m_longIndex.clear();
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
