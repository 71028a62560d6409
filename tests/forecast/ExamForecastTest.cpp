/*
 * Checks the forecasts that ExamForecast gives for a bank built by ExamFixture, with answers
 * recorded through AnswerRecorder. The forecast it keeps is compared field by field with one
 * computed from scratch: a HistoryTally over AnswerHistoryStore fed to ForecastModel with the
 * plan's paper types and least mark. The comparison is repeated after writes through both this
 * module and a second connection. Further tests read draws, pass mark and weak chapters from a
 * known history, pick the home kind from practice and marked papers, and map paper contents to the
 * kind whose composition draws them.
 */
#include "forecast/ExamForecast.h"

#include "ExamFixture.h"
#include "forecast/ForecastModel.h"
#include "question/AnswerRecorder.h"
#include "question/QuestionRow.h"
#include "store/AnswerHistoryStore.h"
#include "store/Clock.h"
#include "store/PlanSettingsStore.h"
#include "store/QuestionStore.h"

namespace tessaro::forecast {
namespace {

class ExamForecastTest : public exam::ExamFixture {
protected:
    // Reads each question's row by id. The first right ids are answered with their key A2 and the
    // rest with "B".
    void answer(const std::vector<std::string>& ids, int right) {
        question::AnswerRecorder recorder(*module);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            std::optional<question::QuestionRow> row;
            store::QuestionStore(*module).readQuestion(
                ids[i], [&](const store::Statement& st) { row = question::readQuestionRow(st); });
            recorder.RecordAnswer(*row, static_cast<int>(i) < right ? row->A2 : "B");
        }
    }

    /// The kind's forecast from a pass over the bank made now, kept by nobody.
    KindForecast freshForecast(int kind) {
        // The tally is dated today and is fed every question the history store visits. Nothing is
        // cached between calls.
        HistoryTally tally(store::today());
        store::AnswerHistoryStore(*module).visitQuestions(
            [&](const store::AnswerState& question) { tally.add(question); });
        store::PlanSettingsStore settings(*module);
        return ForecastModel::forecast(kind, settings.paperTypes(kind),
                                       settings.examLimits().leastMark, tally);
    }

    // Compares every forecast figure, and for weak chapters the code, answered count, wrong-list
    // count and expected loss in order. Chapter names and unanswered counts are not compared.
    static void expectSameForecast(const KindForecast& seen, const KindForecast& fresh) {
        EXPECT_EQ(seen.expected, fresh.expected);
        EXPECT_EQ(seen.low, fresh.low);
        EXPECT_EQ(seen.high, fresh.high);
        EXPECT_EQ(seen.passProbability, fresh.passProbability);
        EXPECT_EQ(seen.evidence, fresh.evidence);
        ASSERT_EQ(seen.weakChapters.size(), fresh.weakChapters.size());
        for (std::size_t i = 0; i < seen.weakChapters.size(); ++i) {
            EXPECT_EQ(seen.weakChapters[i].code, fresh.weakChapters[i].code);
            EXPECT_EQ(seen.weakChapters[i].answered, fresh.weakChapters[i].answered);
            EXPECT_EQ(seen.weakChapters[i].onWrongList, fresh.weakChapters[i].onWrongList);
            EXPECT_EQ(seen.weakChapters[i].expectedLoss, fresh.weakChapters[i].expectedLoss);
        }
    }
};

// 15 of 20 singles are right. A second ExamForecast must give the same figures as the first and as
// a fresh pass.
TEST_F(ExamForecastTest, KeptHistoryIsTheBanksAfterEveryWrite) {
    const auto singles = addPool("S", 61, 60, "300101");
    const auto multiples = addPool("M", 66, 40, "300102");
    answer({singles.begin(), singles.begin() + 20}, 15);
    const KindForecast first = ExamForecast(*module).forecast(1);
    expectSameForecast(first, freshForecast(1));
    expectSameForecast(ExamForecast(*module).forecast(1), first);

    // Answers recorded through the program's own connection move it.
    answer({multiples.begin(), multiples.begin() + 30}, 5);
    const KindForecast afterAnswers = ExamForecast(*module).forecast(1);
    EXPECT_NE(afterAnswers.expected, first.expected);
    expectSameForecast(afterAnswers, freshForecast(1));

    // So does a write through another connection to the same bank.
    {
        // Scoped so that the second connection closes before the next forecast reads the bank.
        store::Database other(bankPath.string(), store::Database::Mode::ReadWrite);
        // Copies each M question's key A2 into E2 and zeroes E4, which must raise the expected
        // score.
        other.exec("update tab_answ set E2 = A2, E4 = 0 where A1 like 'M%'");
    }
    const KindForecast afterOther = ExamForecast(*module).forecast(1);
    EXPECT_GT(afterOther.expected, afterAnswers.expected);
    expectSameForecast(afterOther, freshForecast(1));
}

// 45 of 60 singles are answered right, so 15 are wrong. M0040 gets F1 = 1, which the test treats
// as voided.
TEST_F(ExamForecastTest, ReadsTheHistoryOfTheBank) {
    const auto singles = addPool("S", 61, 60, "300101");
    const auto multiples = addPool("M", 66, 40, "300102");
    answer(singles, 45); // 45 of 60 right
    db().exec("update tab_answ set F1 = 1 where A1 = 'M0040'");
    ExamForecast forecasts(*module);
    KindForecast f = forecasts.forecast(1);
    ASSERT_EQ(f.draws.size(), 2u);
    // Kind 1 draws 50 singles and 30 multiples.
    EXPECT_EQ(f.draws[0].questions, 50);
    EXPECT_EQ(f.draws[1].questions, 30);
    EXPECT_NEAR(f.draws[0].evidence, 60.0, 1e-9) << "all answered today";
    EXPECT_EQ(f.passMark, 60);
    forecasts.nameChapters(f);
    ASSERT_EQ(f.weakChapters.size(), 2u);
    EXPECT_EQ(f.weakChapters[0].code, "300102") << "never practised multiples lose most";
    EXPECT_EQ(f.weakChapters[0].name, "Chapter");
    // 40 multiples minus the voided M0040 leaves 39 unanswered.
    EXPECT_EQ(f.weakChapters[0].unanswered, 39) << "the voided question is no pool's";
    // The 15 wrong singles are the 15 on the wrong list.
    EXPECT_EQ(f.weakChapters[1].onWrongList, 15);
    EXPECT_EQ(forecasts.kindTitle(1), "综合知识模拟试卷");
}

// With nothing answered there is no home kind. 10 cases answered gives kind 2. 60 singles then
// make kind 1 the most practised. A created paper counts as sat only once a score has been
// recorded for it.
TEST_F(ExamForecastTest, HomeKindIsTheLastKindSatElseTheMostPractised) {
    const auto singles = addPool("S", 61, 60, "300101");
    addPool("M", 66, 40, "300102");
    const auto cases = addPool("E", 71, 10, "400101");
    EXPECT_EQ(ExamForecast(*module).homeKind(), std::nullopt) << "nothing answered";
    answer(cases, 2);
    EXPECT_EQ(ExamForecast(*module).homeKind(), 2);
    answer(singles, 30);
    EXPECT_EQ(ExamForecast(*module).homeKind(), 1);

    const exam::PaperResult paper = exam::PaperGenerator(*module).CreatePaper(2);
    ASSERT_TRUE(paper.ok());
    EXPECT_EQ(ExamForecast(*module).homeKind(), 1) << "a paper not yet marked is not sat";
    store::PaperStore(*module).recordScore(paper.paper.table, 40, "0:20:00");
    EXPECT_EQ(ExamForecast(*module).homeKind(), 2);
}

// The (question type, chapter code) pairs of a paper and the kind whose composition they match, or
// nullopt when none does.
struct ContentsCase {
    std::vector<std::pair<int, std::string>> contents;
    std::optional<int> kind;
};
class KindOfContentsTest : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(KindOfContentsTest, MatchesTheCompositionThatDrawsThem) {
    EXPECT_EQ(ExamForecast::kindOfContents(GetParam().contents), GetParam().kind);
}
// Types 61 and 71 together come from two kinds, so they match none. An empty list matches none
// either.
INSTANTIATE_TEST_SUITE_P(
    Papers, KindOfContentsTest,
    ::testing::Values(ContentsCase{{{61, "300101"}, {66, "300102"}}, 1},
                      ContentsCase{{{71, "400101"}}, 2},
                      ContentsCase{{{11, "300101"}, {14, "300201"}}, 3},
                      ContentsCase{{{70, "050101"}, {70, "100101"}, {70, "040101"}}, 4},
                      ContentsCase{{{64, "050101"}}, 5},
                      ContentsCase{{{61, "300101"}, {71, "400101"}}, std::nullopt},
                      ContentsCase{{}, std::nullopt}));

} // namespace
} // namespace tessaro::forecast
