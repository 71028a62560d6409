// How well the memory model predicts learners whose forgetting follows other models.
//
// Three synthetic learners answer a generated bank of 1,500 questions for a simulated year
// through the program's own recorder: eight new questions a day, and every day the program's
// own due list. Whether an answer is right is drawn from the learner's true recall probability:
//   power law   R = (1 + t / (9 h))^-1, h per question, growing ×(2.5 − difficulty) after a
//               right answer and shrinking ×0.3 after a wrong one (difficulty 0..1.5 per question)
//   noisy exp   R = exp(−t / h) with h ×(1.8 ± lognormal noise) after a right answer, ×0.4 after
//               a wrong one
//   ACT-R       activation m = ln Σ_j (age_j + 0.1)^−0.5 over past answers, R = σ((m + 0.3) / 0.4)
//               (right answers leave a trace; wrong ones leave a weaker one)
// The review log is then split in time order into six parts; fold k trains on parts 1..k and
// predicts part k + 1 (every answer given on a later day than the question's previous one).
// Printed per learner: log loss, RMSE (bins) and AUC of SM-2 (its recall taken as
// 0.9^(t / interval)), FSRS-6 with the defaults and FSRS-6 fitted per fold.
//
// review_evaluation OUT writes the table to OUT/evaluation.md and every fold's training and test
// sequences with the fitted parameters to OUT/<learner>-fold<k>.json, which
// scripts/fsrs-reference/evaluate-reference.mjs reads to measure the reference optimiser on the
// same splits.
#include "SyntheticBank.h"
#include "question/AnswerRecorder.h"
#include "practice/QuestionLists.h"
#include "question/QuestionRow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/IsoDays.h"
#include "store/QuestionStore.h"
#include "store/ReviewLogStore.h"
#include "store/ReviewOptimizer.h"
#include "store/ReviewSchedulerSm2.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>

using namespace tessaro;
namespace fs = std::filesystem;
namespace fsrs = store::fsrs;

namespace {

/// A learner's true memory of each question.
class Learner {
public:
    virtual ~Learner() = default;
    virtual const char* name() const = 0;
    /// The probability of a right answer `days` after the previous one (first answers: none).
    virtual double recall(const std::string& id, int dayNumber) = 0;
    virtual void answered(const std::string& id, int dayNumber, bool right) = 0;
    /// The chance of a right first answer.
    virtual double firstRight(const std::string& id) = 0;
};

class PowerLawLearner : public Learner {
public:
    explicit PowerLawLearner(std::uint32_t seed) : m_random(seed) {}
    const char* name() const override { return "power-law"; }
    double firstRight(const std::string& id) override { return 0.75 - 0.3 * of(id).difficulty; }
    double recall(const std::string& id, int day) override {
        const Item& item = of(id);
        return std::pow(1 + (day - item.last) / (9 * item.halfLife), -1.0);
    }
    void answered(const std::string& id, int day, bool right) override {
        Item& item = of(id);
        if (item.last >= 0)
            item.halfLife *= right ? 2.5 - item.difficulty : 0.3;
        else
            item.halfLife = right ? 2.0 : 0.3;
        item.halfLife = std::max(0.05, item.halfLife);
        item.last = day;
    }

private:
    struct Item {
        double difficulty = 0, halfLife = 1;
        int last = -1;
    };
    Item& of(const std::string& id) {
        auto [it, added] = m_items.try_emplace(id);
        if (added)
            it->second.difficulty = std::uniform_real_distribution<double>(0, 1.5)(m_random);
        return it->second;
    }
    std::mt19937 m_random;
    std::map<std::string, Item> m_items;
};

class NoisyExponentialLearner : public Learner {
public:
    explicit NoisyExponentialLearner(std::uint32_t seed) : m_random(seed) {}
    const char* name() const override { return "noisy-exponential"; }
    double firstRight(const std::string&) override { return 0.6; }
    double recall(const std::string& id, int day) override {
        const auto& [h, last] = m_items[id];
        return std::exp(-(day - last) / h);
    }
    void answered(const std::string& id, int day, bool right) override {
        auto [it, added] = m_items.try_emplace(id, std::pair{right ? 3.0 : 0.7, day});
        auto& [h, last] = it->second;
        if (!added) {
            const double noise = std::lognormal_distribution<double>(0, 0.35)(m_random);
            h = std::max(0.2, h * (right ? 1.8 * noise : 0.4));
        }
        last = day;
    }

private:
    std::mt19937 m_random;
    std::map<std::string, std::pair<double, int>> m_items;
};

class ActRLearner : public Learner {
public:
    const char* name() const override { return "act-r"; }
    double firstRight(const std::string&) override { return 0.5; }
    double recall(const std::string& id, int day) override {
        double sum = 0;
        for (const auto& [when, strength] : m_traces[id])
            sum += strength * std::pow(day - when + 0.1, -0.5);
        const double activation = std::log(std::max(sum, 1e-9));
        return 1 / (1 + std::exp(-(activation + 0.3) / 0.4));
    }
    void answered(const std::string& id, int day, bool right) override {
        m_traces[id].push_back({day, right ? 1.0 : 0.5});
    }

private:
    std::map<std::string, std::vector<std::pair<int, double>>> m_traces;
};

/// One answer of the log.
struct Answer {
    std::string id;
    std::string day;
    int grade;
};

/// The year of answers of a learner, through the program's recorder, read back from the log.
std::vector<Answer> simulateYear(Learner& learner, const fs::path& folder, std::uint32_t seed) {
    const fs::path bankPath = folder / (std::string(learner.name()) + ".sqlite");
    fs::remove(bankPath);
    bank::SyntheticOptions options;
    options.questions = 1500;
    options.chapterRows = 120;
    options.points = 300;
    options.seed = seed;
    bank::generateSyntheticBank(bankPath, options);
    auto clock = store::ManualClock::atLocalDate(2026, 1, 1);
    store::ScopedClock scope(clock);
    store::DataModule module(bankPath);
    if (!module.Connected())
        throw std::runtime_error(module.connectError());
    question::AnswerRecorder recorder(module, store::ReviewSource::Review);
    store::QuestionStore questions(module);
    std::vector<question::QuestionRow> fresh;
    questions.readList(
        {std::string("select ") + store::kQuestionColumns +
             " from tab_answ where F1 <> 1 order by A1",
         {}},
        [&](const store::Statement& row) { fresh.push_back(question::readQuestionRow(row)); });
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    const auto start = clock.now();
    std::size_t next = 0;
    for (int day = 0; day < 365; ++day) {
        clock.set(start + std::chrono::days(day));
        auto answer = [&](question::QuestionRow& row, double p) {
            const bool right = uniform(random) < p;
            row.E2_1.clear(); // a run of its own each day: every answer counts
            recorder.questionShown();
            clock.advance(std::chrono::seconds(8));
            recorder.RecordAnswer(row, right ? row.A2 : row.A2 + "Z");
            learner.answered(row.A1, day, right);
        };
        std::vector<question::QuestionRow> due;
        questions.readList(practice::dueReviewList(), [&](const store::Statement& row) {
            due.push_back(question::readQuestionRow(row));
        });
        for (auto& row : due)
            answer(row, learner.recall(row.A1, day));
        for (int k = 0; k < 8 && next < fresh.size(); ++k, ++next)
            answer(fresh[next], learner.firstRight(fresh[next].A1));
    }
    std::vector<Answer> log;
    store::ReviewLogStore::forEach(module.db(), false, [&](const store::ReviewLogEntry& e) {
        log.push_back({e.id, e.day, e.grade});
    });
    return log;
}

struct Predictions {
    std::vector<double> sm2, defaults, fitted;
    std::vector<int> outcomes;
};

std::string jsonSequence(const fsrs::ReviewSequence& seq) {
    std::string out = "[";
    for (std::size_t i = 0; i < seq.size(); ++i)
        out += (i ? "," : "") + std::string("[") + std::to_string(seq[i].grade) + "," +
               std::to_string(seq[i].days) + "]";
    return out + "]";
}

/// Sequences per question of the answers [0, end), in first-answer order.
std::vector<fsrs::ReviewSequence> sequencesUpTo(const std::vector<Answer>& log, std::size_t end,
                                                std::vector<std::string>* ids = nullptr) {
    std::map<std::string, std::pair<std::size_t, std::string>> at;
    std::vector<fsrs::ReviewSequence> out;
    for (std::size_t i = 0; i < end; ++i) {
        const Answer& a = log[i];
        auto it = at.find(a.id);
        if (it == at.end()) {
            at.emplace(a.id, std::pair{out.size(), a.day});
            out.push_back({{0, a.grade}});
            if (ids)
                ids->push_back(a.id);
            continue;
        }
        out[it->second.first].push_back(
            {std::max(0, store::daysBetween(it->second.second, a.day).value_or(0)), a.grade});
        it->second.second = a.day;
    }
    return out;
}

fsrs::Metrics metrics(const std::vector<double>& p, const std::vector<int>& y) {
    return fsrs::metricsOf(p, y);
}

std::string row(const char* model, const fsrs::Metrics& m) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "| %s | %.4f | %.4f | %.4f |", model, m.logLoss,
                  m.rmseBins, m.auc);
    return buffer;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: review_evaluation OUT\n";
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    std::vector<std::unique_ptr<Learner>> learners;
    learners.push_back(std::make_unique<PowerLawLearner>(11));
    learners.push_back(std::make_unique<NoisyExponentialLearner>(12));
    learners.push_back(std::make_unique<ActRLearner>());
    std::ofstream table(out / "evaluation.md");
    table << "| learner | model | log loss | RMSE (bins) | AUC |\n|---|---|---|---|---|\n";
    std::uint32_t seed = 100;
    for (auto& learner : learners) {
        const std::vector<Answer> log = simulateYear(*learner, out, ++seed);
        Predictions all;
        constexpr int kParts = 6;
        for (int fold = 1; fold < kParts; ++fold) {
            const std::size_t trainEnd = log.size() * fold / kParts;
            const std::size_t testEnd = log.size() * (fold + 1) / kParts;
            const auto train = sequencesUpTo(log, trainEnd);
            const fsrs::FitOutcome fit = fsrs::fit(train);
            // Replay every question through the test part, predicting the test answers.
            const fsrs::Model<double> fitted(fit.parameters), defaults(fsrs::kDefaultParameters);
            std::map<std::string, std::optional<fsrs::Memory>> byFit, byDefaults;
            std::map<std::string, std::pair<store::Sm2State, std::string>> sm2;
            std::map<std::string, fsrs::ReviewSequence> history;
            std::vector<std::string> testItems;
            const store::Sm2Scheduler sm2Scheduler;
            for (std::size_t i = 0; i < testEnd; ++i) {
                const Answer& a = log[i];
                auto& h = history[a.id];
                const int days =
                    h.empty()
                        ? 0
                        : std::max(0, store::daysBetween(sm2[a.id].second, a.day).value_or(0));
                auto& f = byFit[a.id];
                auto& d = byDefaults[a.id];
                auto& s = sm2[a.id];
                if (i >= trainEnd && !h.empty() && days > 0) {
                    all.fitted.push_back(fitted.recall(days, f->stability));
                    all.defaults.push_back(defaults.recall(days, d->stability));
                    all.sm2.push_back(std::pow(0.9, double(days) / std::max(1, s.first.interval)));
                    all.outcomes.push_back(a.grade > 1 ? 1 : 0);
                    auto item = h;
                    item.push_back({days, a.grade});
                    testItems.push_back(jsonSequence(item));
                }
                h.push_back({days, a.grade});
                f = fitted.step(f, days, a.grade);
                d = defaults.step(d, days, a.grade);
                s.first = h.size() == 1
                              ? sm2Scheduler.next(sm2Scheduler.fresh(), a.grade > 1, a.day)
                              : sm2Scheduler.next(s.first, a.grade > 1, a.day);
                s.second = a.day;
            }
            std::ofstream json(
                out / (std::string(learner->name()) + "-fold" + std::to_string(fold) + ".json"));
            json << "{\"ours\":[";
            for (int k = 0; k < fsrs::kParameterCount; ++k)
                json << (k ? "," : "") << fit.parameters[k];
            json << "],\"train\":[";
            for (std::size_t k = 0; k < train.size(); ++k)
                json << (k ? "," : "") << jsonSequence(train[k]);
            json << "],\"test\":[";
            for (std::size_t k = 0; k < testItems.size(); ++k)
                json << (k ? "," : "") << testItems[k];
            json << "]}\n";
        }
        const std::string name = learner->name();
        table << row((name + " | SM-2").c_str(), metrics(all.sm2, all.outcomes)) << "\n"
              << row((name + " | FSRS-6 defaults").c_str(), metrics(all.defaults, all.outcomes))
              << "\n"
              << row((name + " | FSRS-6 fitted").c_str(), metrics(all.fitted, all.outcomes))
              << "\n";
        std::cout << name << ": " << log.size() << " answers, " << all.outcomes.size()
                  << " predictions\n";
    }
    table.close();
    std::ifstream again(out / "evaluation.md");
    std::cout << again.rdbuf();
    return 0;
}
