#pragma once

#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning {

/// The statistics the memory model makes possible, from the review log and the questions'
/// memory states (voided questions aside):
///  - true retention: the share of right answers among the reviews of questions already
///    learned (answered before, on an earlier day), by day, week (Monday to Sunday) or month;
///  - the number of questions due on each of the next days (those overdue count today);
///  - estimated knowledge: the sum over the bank of each question's recall probability today.
class ReviewStatistics {
public:
    enum class Period { Day, Week, Month };

    struct Retention {
        std::string period; ///< "2026-05-20", the Monday "2026-05-18", or "2026-05"
        int reviews = 0;
        int right = 0;
        double share() const { return reviews ? double(right) / reviews : 0; }
    };
    struct DueDay {
        std::string day;
        int questions = 0;
    };

    explicit ReviewStatistics(store::DataModule& module) : m_module(module) {}

    /// The last `count` periods up to today, oldest first, empty ones included.
    std::vector<Retention> trueRetention(Period period, int count);
    /// Today and the following days, `days` in all.
    std::vector<DueDay> dueAhead(int days = 30);
    /// Σ recall probability today over the bank's questions.
    double estimatedKnowledge();

    /// The period a day falls in.
    static std::string periodOf(const std::string& day, Period period);

private:
    store::DataModule& m_module;
};

} // namespace tessaro::planning
