#include "LogSummary.h"

#include "store/Durations.h"

namespace tessaro::planning {

LogSummary summarize(const store::StudyLogStore::Totals& totals) {
    return {std::to_string(totals.answers), std::to_string(totals.wrongAnswers),
            store::formatRate(totals.answers, totals.wrongAnswers)};
}

} // namespace tessaro::planning
