#pragma once

#include "store/AnswerHistoryStore.h"
#include "store/ReviewScheduler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessaro::forecast {

/// What the bank holds of one question type in one chapter.
struct HistoryCell {
    int type = 0;
    std::string chapter;
    long long questions = 0;   ///< not voided: the pool a paper draws from
    long long answered = 0;    ///< of them, answered at least once
    long long onWrongList = 0; ///< of them, E4 < 0
    double weight = 0;         ///< Σ decay weight of the answered ones
    double weightedRight = 0;  ///< Σ weight × observed value

    long long unanswered() const { return questions - answered; }
};

/// The learner's history summed per question type and chapter, each answer weighed by its
/// age (decayWeight of the days since E1, counted to `today`).
class HistoryTally {
public:
    explicit HistoryTally(std::string today);

    /// From now on, a question with a memory state is observed as its recall probability today
    /// under these settings instead of by its last answer (see ForecastModel).
    void useMemoryModel(const store::ReviewSettings& settings);

    void add(const store::AnswerState& question);

    /// The cells in (type, chapter) order.
    const std::vector<HistoryCell>& cells() const;
    /// The cells of a type whose chapter begins with the prefix, in chapter order.
    std::vector<const HistoryCell*> cellsBelow(int type, const std::string& prefix) const;
    /// Every cell summed: the learner's history as a whole.
    const HistoryCell& total() const { return m_total; }

private:
    double weightOf(const std::string& day);
    HistoryCell& cellOf(int type, const std::string& chapter);

    std::string m_today;
    std::optional<store::ReviewScheduler> m_memory;
    /// (type, chapter) packed into a number → m_cells; emptied when the cells are sorted.
    mutable std::unordered_map<std::uint64_t, std::size_t> m_index;
    /// Chapters too long to pack, "type:chapter" → m_cells.
    mutable std::unordered_map<std::string, std::size_t> m_longIndex;
    std::unordered_map<std::string, double> m_dayWeights;
    mutable std::vector<HistoryCell> m_cells;
    mutable bool m_sorted = true;
    HistoryCell m_total;
};

} // namespace tessaro::forecast
