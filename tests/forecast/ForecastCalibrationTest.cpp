// The forecast against simulated papers: a synthetic learner with known accuracies per type
// builds a history through the answer recorder, then sits papers drawn by the real paper
// generator, marked by the real marking. The forecast's mean and 90 % interval must agree with
// the papers' scores.
#include "ExamFixture.h"
#include "forecast/ExamForecast.h"
#include "question/AnswerRecorder.h"
#include "question/QuestionRow.h"
#include "store/QuestionStore.h"
#include "store/ReviewStore.h"

#include <algorithm>
#include <map>
#include <random>

namespace tessaro::forecast {
namespace {

struct Learner {
    const char* name;
    double single;   ///< chance of a right single-choice answer
    double multiple; ///< chance of a fully right multiple-choice answer
    std::uint32_t seed;
};

class ForecastCalibrationTest : public exam::ExamFixture,
                                public ::testing::WithParamInterface<Learner> {
protected:
    static constexpr int kPapers = 300;

    void SetUp() override {
        ExamFixture::SetUp();
        m_random.seed(GetParam().seed);
        // Kind 1: 50 singles (1 mark) and 30 multiples (2 marks) from subject 3.
        pools = {addPool("S", 61, 500, "300101"), addPool("T", 61, 300, "300102"),
                 addPool("M", 66, 300, "300102"), addPool("N", 66, 200, "300101")};
    }

    double chanceOf(int type) const { return type == 61 ? GetParam().single : GetParam().multiple; }
    /// The learner's answer: the key ("A") or a wrong one.
    std::string answerTo(int type) {
        return std::bernoulli_distribution(chanceOf(type))(m_random) ? "A" : "AB";
    }

    /// Every question answered once over the last 60 days, each through the recorder.
    void buildHistory() {
        question::AnswerRecorder recorder(*module);
        store::QuestionStore questions(*module);
        const auto today = clock.now();
        int n = 0;
        for (const auto& pool : pools)
            for (const std::string& id : pool) {
                clock.set(today - std::chrono::days(n++ % 60));
                std::optional<question::QuestionRow> row;
                questions.readQuestion(
                    id, [&](const store::Statement& st) { row = question::readQuestionRow(st); });
                ASSERT_TRUE(row);
                recorder.RecordAnswer(*row, answerTo(row->A13));
            }
        clock.set(today);
    }

    /// Creates a paper with the real generator, answers it as the learner would, marks it the
    /// way the exam does and throws it away.
    double sitPaper(exam::PaperGenerator& generator) {
        clock.advance(std::chrono::seconds(7)); // the draw reseeds from the clock
        const exam::PaperResult result = generator.CreatePaper(1);
        EXPECT_TRUE(result.ok()) << result.error;
        store::PaperStore papers(*module);
        store::Transaction tx(db());
        std::vector<std::pair<std::string, int>> drawn;
        store::Statement rows = papers.paperRows(result.paper.table);
        while (rows.step()) {
            const question::QuestionRow row = question::readQuestionRow(rows);
            drawn.emplace_back(row.A1, row.A13);
        }
        EXPECT_EQ(drawn.size(), 80u);
        for (const auto& [id, type] : drawn)
            papers.saveAnswer(result.paper.table, id, answerTo(type), store::today());
        const double score = papers.score(result.paper.table, 1);
        tx.commit();
        papers.dropPaper(result.paper.table);
        return score;
    }

    std::vector<std::vector<std::string>> pools;
    std::mt19937 m_random;
};

TEST_P(ForecastCalibrationTest, MeanWithinThreeMarksAndIntervalHoldsAboutNinetyPercent) {
    buildHistory();
    const KindForecast forecast = ExamForecast(*module).forecast(1);
    ASSERT_TRUE(forecast.enoughHistory);
    ASSERT_EQ(forecast.paperMarks, 110);

    exam::PaperGenerator generator(*module);
    double sum = 0;
    int inside = 0;
    for (int i = 0; i < kPapers; ++i) {
        const double score = sitPaper(generator);
        sum += score;
        inside += score >= forecast.low && score <= forecast.high ? 1 : 0;
    }
    const double mean = sum / kPapers;
    const double truth = 50 * GetParam().single + 60 * GetParam().multiple;
    EXPECT_NEAR(forecast.expected, mean, 3.0) << "truth " << truth;
    // The interval's own coverage is at least 90 % (whole marks, plus the estimate's
    // uncertainty); 300 papers measure it within about ±1.7 points (one standard error).
    const double coverage = static_cast<double>(inside) / kPapers;
    RecordProperty("expected", std::to_string(forecast.expected));
    RecordProperty("simulated_mean", std::to_string(mean));
    RecordProperty("interval", std::to_string(forecast.low) + ".." + std::to_string(forecast.high));
    RecordProperty("coverage", std::to_string(coverage));
    EXPECT_GE(coverage, 0.85) << "[" << forecast.low << ", " << forecast.high << "]";
    EXPECT_LE(coverage, 0.98) << "[" << forecast.low << ", " << forecast.high << "]";
}

INSTANTIATE_TEST_SUITE_P(Learners, ForecastCalibrationTest,
                         ::testing::Values(Learner{"Strong", 0.85, 0.7, 11},
                                           Learner{"Middling", 0.65, 0.45, 23},
                                           Learner{"Weak", 0.45, 0.2, 37}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A learner who forgets: each question's recall follows FSRS-6 with parameters of the learner's
/// own. The learner reviews every question when the program says it is due for four months,
/// through the recorder; the program fits its parameters to the log; then papers are sat with
/// each drawn question answered right with its true recall probability today.
class ForgettingLearnerTest : public exam::ExamFixture {
protected:
    void SetUp() override {
        ExamFixture::SetUp();
        pools = {addPool("S", 61, 500, "300101"), addPool("T", 61, 300, "300102"),
                 addPool("M", 66, 300, "300102"), addPool("N", 66, 200, "300101")};
        truth = store::fsrs::kDefaultParameters;
        truth[2] = 4.0;   // a first right answer lasts longer than the defaults say
        truth[8] = 1.4;   // later ones grow more slowly
        truth[20] = 0.35; // along a steeper curve
    }

    double trueRecall(const std::string& id, const std::string& day) const {
        const auto& [memory, last] = memories.at(id);
        return store::fsrs::Scheduler(truth).recall(store::ReviewScheduler::elapsedDays(last, day),
                                                    memory.stability);
    }

    void answer(question::AnswerRecorder& recorder, const std::string& id, bool right) {
        std::optional<question::QuestionRow> row;
        store::QuestionStore(*module).readQuestion(
            id, [&](const store::Statement& st) { row = question::readQuestionRow(st); });
        ASSERT_TRUE(row);
        row->E2_1.clear(); // a new run: every answer counts
        recorder.RecordAnswer(*row, right ? "A" : "AB");
        const store::fsrs::Scheduler model(truth);
        const std::string today = store::today();
        const auto found = memories.find(id);
        const int grade = store::gradeOf(right);
        if (found == memories.end())
            memories[id] = {model.first(grade), today};
        else
            found->second = {
                model.next(found->second.first,
                           store::ReviewScheduler::elapsedDays(found->second.second, today), grade),
                today};
    }

    std::vector<std::vector<std::string>> pools;
    store::fsrs::Parameters truth;
    std::map<std::string, std::pair<store::fsrs::Memory, std::string>> memories;
    std::mt19937 random{41};
};

TEST_F(ForgettingLearnerTest, TheForecastFromRecallProbabilitiesMatchesThePapers) {
    question::AnswerRecorder recorder(*module);
    const auto start = clock.now();
    // Questions are learned in batches over the first 80 days, then reviewed when due.
    std::vector<std::string> all;
    for (const auto& pool : pools)
        all.insert(all.end(), pool.begin(), pool.end());
    std::shuffle(all.begin(), all.end(), random);
    std::bernoulli_distribution firstRight(0.6);
    for (int day = 0; day < 120; ++day) {
        clock.set(start + std::chrono::days(day));
        const std::string today = store::today();
        for (std::size_t i = day * all.size() / 80; day < 80 && i < (day + 1) * all.size() / 80;
             ++i)
            answer(recorder, all[i], firstRight(random));
        std::vector<std::string> due;
        store::Statement st = db().prepare("select qid from tab_review where due <= ?1 and "
                                           "lastday < ?1");
        st.bind(1, today);
        while (st.step())
            due.push_back(st.text(0));
        for (const std::string& id : due)
            answer(recorder, id, std::bernoulli_distribution(trueRecall(id, today))(random));
    }
    clock.set(start + std::chrono::days(125)); // a few days after the last reviews

    const auto sequences = store::ReviewStore::logSequences(db());
    const store::fsrs::FitOutcome fitted = store::fsrs::fit(sequences);
    ASSERT_TRUE(fitted.fitted);
    EXPECT_LT(store::fsrs::evaluate(fitted.parameters, sequences).logLoss,
              store::fsrs::evaluate(store::fsrs::kDefaultParameters, sequences).logLoss);
    {
        store::Transaction tx(db());
        store::ReviewStore::saveFit(db(), fitted.parameters);
        tx.commit();
    }
    EXPECT_TRUE(store::ReviewStore::check(db()).empty());

    const KindForecast forecast = ExamForecast(*module).forecast(1);
    ASSERT_TRUE(forecast.enoughHistory);
    exam::PaperGenerator generator(*module);
    double sum = 0;
    constexpr int kPapers = 150;
    for (int i = 0; i < kPapers; ++i) {
        clock.advance(std::chrono::seconds(7)); // the draw reseeds from the clock
        const exam::PaperResult result = generator.CreatePaper(1);
        ASSERT_TRUE(result.ok()) << result.error;
        store::PaperStore papers(*module);
        store::Transaction tx(db());
        std::vector<std::string> drawn;
        store::Statement rows = papers.paperRows(result.paper.table);
        while (rows.step())
            drawn.push_back(question::readQuestionRow(rows).A1);
        const std::string today = store::today();
        for (const std::string& id : drawn)
            papers.saveAnswer(
                result.paper.table, id,
                std::bernoulli_distribution(trueRecall(id, today))(random) ? "A" : "AB", today);
        sum += papers.score(result.paper.table, 1);
        tx.commit();
        papers.dropPaper(result.paper.table);
    }
    const double mean = sum / kPapers;
    RecordProperty("expected", std::to_string(forecast.expected));
    RecordProperty("simulated_mean", std::to_string(mean));
    EXPECT_NEAR(forecast.expected, mean, 3.0);
}

} // namespace
} // namespace tessaro::forecast
