#pragma once

#include "store/ReviewOptimizer.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {
class Database;
}

namespace tessaro::bank {

/// The review log in the CSV form the FSRS tools read:
///   card_id,review_time,review_rating,review_state,review_duration
/// card_id numbers the questions 1, 2, ... in the order of their ids; review_time is
/// milliseconds since 1970-01-01 UTC; review_rating 1..4; review_state 0 for a question's
/// first answer, 3 after a wrong one, 2 otherwise; review_duration milliseconds.
void writeReviewLogCsv(store::Database& db, std::ostream& out);

/// One row of such a file.
struct CsvReview {
    std::string card;
    std::int64_t timeMs = 0;
    int rating = 3;
};

/// Reads the rows of such a file in their order (columns found by their header names; other
/// columns are ignored). Throws std::runtime_error naming the line of a bad row.
std::vector<CsvReview> readReviewLogCsv(std::istream& in);

/// The rows as answer sequences per card (cards in the order of their first row), with the
/// days between answers counted in local calendar days; `index` receives, for every row, its
/// card's sequence and its place in it.
std::vector<store::fsrs::ReviewSequence>
sequencesOf(const std::vector<CsvReview>& rows,
            std::vector<std::pair<std::size_t, std::size_t>>* index = nullptr);

/// `tessaro-bank fsrs fit CSV`: the fitted parameters on the first line, then the log loss and
/// RMSE (bins) of the defaults and of the fit.
void printFit(const std::vector<CsvReview>& rows, std::ostream& out);

/// `tessaro-bank fsrs replay CSV`: per row, the state after it, the recall probability before
/// it (empty for a card's first answer) and the next interval in days.
void printReplay(const std::vector<CsvReview>& rows, const store::fsrs::Parameters& parameters,
                 double retention, int maximumInterval, std::ostream& out);

/// Parses "P1,...,P21"; nothing unless there are 21 numbers inside their bounds.
std::optional<store::fsrs::Parameters> parseParameterList(const std::string& text);

} // namespace tessaro::bank
