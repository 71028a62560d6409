#pragma once

#include "HistoryTally.h"
#include "KindForecast.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::forecast {

/// The score forecasts of the five paper kinds on the open bank (ForecastModel over the
/// learner's history, the kinds' type tables and LeastMark):
///
///     ExamForecast forecasts(module);
///     const KindForecast kind1 = forecasts.forecast(1);
///     if (const auto kind = forecasts.homeKind()) show forecasts.forecast(*kind);
///
/// The history is read on first use, in one pass over the bank, and kept for later forecasts
/// (of this object or another) until anything is written to the bank or the day changes.
/// Methods throw store::DbError on a database failure.
class ExamForecast {
public:
    explicit ExamForecast(store::DataModule& module);
    ~ExamForecast();

    /// The forecast of kind 1..5, weakest chapters first.
    KindForecast forecast(int kind);
    /// Names the weak chapters from the syllabus.
    void nameChapters(KindForecast& forecast);

    /// The kind to show on the home menu: the kind of the newest marked paper in the records,
    /// else the kind whose pools hold the most answered questions; nothing when the learner has
    /// answered nothing and sat no paper.
    std::optional<int> homeKind();
    /// The kind's title: the bank's PaperTitle<kind> setting or the program's own.
    std::string kindTitle(int kind);

    /// The kind whose composition could have drawn a paper of these (type, chapter) pairs.
    static std::optional<int>
    kindOfContents(const std::vector<std::pair<int, std::string>>& contents);

private:
    const HistoryTally& tally();
    long long answeredInPools(int kind);

    store::DataModule& m_module;
    std::shared_ptr<const HistoryTally> m_tally;
};

} // namespace tessaro::forecast
