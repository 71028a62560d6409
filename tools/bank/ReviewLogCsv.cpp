#include "ReviewLogCsv.h"

#include "store/Clock.h"
#include "store/IsoDays.h"
#include "store/ReviewLogStore.h"
#include "store/ReviewOptimizer.h"
#include "store/ReviewScheduler.h"

#include <chrono>
#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace tessaro::bank {

namespace fsrs = store::fsrs;

namespace {

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) {
        if (!field.empty() && field.back() == '\r')
            field.pop_back();
        fields.push_back(field);
    }
    return fields;
}

std::string localDay(std::int64_t ms) {
    return store::isoDate(store::Clock::TimePoint(std::chrono::milliseconds(ms)));
}

std::string number(double x, const char* format = "%.6f") {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, format, x);
    return buffer;
}

} // namespace

void writeReviewLogCsv(store::Database& db, std::ostream& out) {
    std::map<std::string, int> cards;
    store::ReviewLogStore::forEach(db, true,
                                   [&](const store::ReviewLogEntry& e) { cards.emplace(e.id, 0); });
    int next = 0;
    for (auto& [id, number] : cards)
        number = ++next;
    std::map<std::string, int> lastGrade;
    out << "card_id,review_time,review_rating,review_state,review_duration\n";
    store::ReviewLogStore::forEach(db, false, [&](const store::ReviewLogEntry& e) {
        const auto last = lastGrade.find(e.id);
        const int state = last == lastGrade.end() ? 0 : last->second == 1 ? 3 : 2;
        out << cards.at(e.id) << ',' << e.timeMs << ',' << e.grade << ',' << state << ','
            << e.durationMs << '\n';
        lastGrade[e.id] = e.grade;
    });
}

std::vector<CsvReview> readReviewLogCsv(std::istream& in) {
    std::string line;
    if (!std::getline(in, line))
        throw std::runtime_error("the file is empty");
    const auto header = fieldsOf(line);
    int card = -1, time = -1, rating = -1;
    for (int i = 0; i < static_cast<int>(header.size()); ++i) {
        if (header[i] == "card_id")
            card = i;
        else if (header[i] == "review_time")
            time = i;
        else if (header[i] == "review_rating")
            rating = i;
    }
    if (card < 0 || time < 0 || rating < 0)
        throw std::runtime_error("the header must name card_id, review_time and review_rating");
    std::vector<CsvReview> rows;
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        if (line.empty() || line == "\r")
            continue;
        const auto f = fieldsOf(line);
        try {
            CsvReview r{f.at(card), std::stoll(f.at(time)), std::stoi(f.at(rating))};
            if (r.rating < 1 || r.rating > 4)
                throw std::out_of_range("rating");
            rows.push_back(std::move(r));
        } catch (const std::exception&) {
            throw std::runtime_error("line " + std::to_string(lineNo) + " is no review: " + line);
        }
    }
    return rows;
}

std::vector<fsrs::ReviewSequence>
sequencesOf(const std::vector<CsvReview>& rows,
            std::vector<std::pair<std::size_t, std::size_t>>* index) {
    std::vector<fsrs::ReviewSequence> sequences;
    std::map<std::string, std::pair<std::size_t, std::string>> cards; // sequence, last day
    for (const CsvReview& r : rows) {
        const std::string day = localDay(r.timeMs);
        auto it = cards.find(r.card);
        int days = 0;
        if (it == cards.end()) {
            it = cards.emplace(r.card, std::pair{sequences.size(), day}).first;
            sequences.emplace_back();
        } else {
            days = store::ReviewScheduler::elapsedDays(it->second.second, day);
            if (day > it->second.second)
                it->second.second = day;
        }
        auto& seq = sequences[it->second.first];
        if (index)
            index->push_back({it->second.first, seq.size()});
        seq.push_back({days, r.rating});
    }
    return sequences;
}

void printFit(const std::vector<CsvReview>& rows, std::ostream& out) {
    const auto sequences = sequencesOf(rows);
    const fsrs::FitOutcome outcome = fsrs::fit(sequences);
    for (int i = 0; i < fsrs::kParameterCount; ++i)
        out << (i ? "," : "") << number(outcome.parameters[i], "%.4f");
    out << "\n";
    const fsrs::Metrics defaults = fsrs::evaluate(fsrs::kDefaultParameters, sequences);
    const fsrs::Metrics fitted = fsrs::evaluate(outcome.parameters, sequences);
    out << "log loss: defaults " << number(defaults.logLoss) << ", fit " << number(fitted.logLoss)
        << "\n";
    out << "RMSE (bins): defaults " << number(defaults.rmseBins) << ", fit "
        << number(fitted.rmseBins) << "\n";
    out << "predictions: " << outcome.predictions
        << (outcome.fitted ? "" : " (too few to fit; the defaults are kept)") << "\n";
}

void printReplay(const std::vector<CsvReview>& rows, const fsrs::Parameters& parameters,
                 double retention, int maximumInterval, std::ostream& out) {
    std::vector<std::pair<std::size_t, std::size_t>> index;
    const auto sequences = sequencesOf(rows, &index);
    const fsrs::Scheduler model(parameters, retention, maximumInterval);
    // Every card's states in order, then the rows in theirs.
    std::vector<std::vector<std::pair<fsrs::Memory, double>>> states(sequences.size());
    for (std::size_t c = 0; c < sequences.size(); ++c) {
        std::optional<fsrs::Memory> memory;
        for (const fsrs::Review& r : sequences[c]) {
            const double recall = memory ? model.recall(r.days, memory->stability) : -1;
            memory = model.step(memory, r.days, r.grade);
            states[c].push_back({*memory, recall});
        }
    }
    out << "card_id,review_time,stability,difficulty,retrievability,interval\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [memory, recall] = states[index[i].first][index[i].second];
        out << rows[i].card << ',' << rows[i].timeMs << ',' << number(memory.stability) << ','
            << number(memory.difficulty) << ',' << (recall < 0 ? "" : number(recall)) << ','
            << model.interval(memory.stability) << '\n';
    }
}

std::optional<fsrs::Parameters> parseParameterList(const std::string& text) {
    const auto fields = fieldsOf(text);
    if (fields.size() != fsrs::kParameterCount)
        return std::nullopt;
    fsrs::Parameters w{};
    for (int i = 0; i < fsrs::kParameterCount; ++i) {
        char* end = nullptr;
        w[i] = std::strtod(fields[i].c_str(), &end);
        if (end == fields[i].c_str() || *end)
            return std::nullopt;
    }
    if (!fsrs::valid(w))
        return std::nullopt;
    return w;
}

} // namespace tessaro::bank
