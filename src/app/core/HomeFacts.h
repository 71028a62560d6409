#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::app {

/// The names of the subjects 1..5 the bank has, from their one-character syllabus rows.
std::map<int, std::string> subjectNames(store::DataModule& module);

/// The forecast the home menu shows beside the countdown: the kind last sat, else the kind
/// practised most.
struct HomeForecast {
    int kind = 0;
    std::string title;  ///< the kind's title
    std::string figure; ///< the expected score, "—" while the history is too short
    std::string line;   ///< interval and pass chance, or why there are none
};
/// Nothing when the learner has neither answered a question nor sat a paper.
std::optional<HomeForecast> homeForecast(store::DataModule& module);

/// Days from today to the examination day of the study plan; nothing without a plan or date.
std::optional<int> daysToExamination(store::DataModule& module);

/// How many questions are due for review today or earlier.
std::int64_t questionsDueForReview(store::DataModule& module);

/// The detail line of the review tile: how many questions are due.
std::string reviewTileDetail(std::int64_t due);

} // namespace tessaro::app
