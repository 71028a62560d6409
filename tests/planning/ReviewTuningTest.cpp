// The review schedule's settings and statistics on a small bank whose learner answers through
// the recorder over several weeks.
#include "planning/ReviewTuning.h"

#include "BankFixture.h"
#include "planning/ReviewStatistics.h"
#include "question/AnswerRecorder.h"
#include "question/QuestionRow.h"
#include "store/QuestionStore.h"
#include "store/ReviewLogStore.h"
#include "store/ReviewStore.h"

#include <random>

namespace tessaro::testing {
namespace {

using planning::ReviewStatistics;
using planning::ReviewTuning;

class ReviewTuningTest : public BankFixture {
protected:
    // Each test gets a sample tree plus 60 questions Q100 to Q159, all with answer "A", and a
    // recorder on the same module.
    void SetUp() override {
        BankFixture::SetUp();
        addSampleTree();
        for (int i = 0; i < 60; ++i)
            addQuestion("Q" + std::to_string(100 + i), "A", "100101", 61);
        recorder = std::make_unique<question::AnswerRecorder>(*module);
    }

    // Reads the stored row and records "A" for a right answer or "B" for a wrong one. ASSERT_TRUE
    // in this void helper returns only from the helper, not from the test.
    void answer(const std::string& id, bool right) {
        std::optional<question::QuestionRow> row;
        store::QuestionStore(*module).readQuestion(
            id, [&](const store::Statement& st) { row = question::readQuestionRow(st); });
        ASSERT_TRUE(row);
        row->E2_1.clear();
        recorder->RecordAnswer(*row, right ? "A" : "B");
    }

    /// `days` days of study: every question due is answered, right three times in four.
    void study(int days) {
        // The seed is reset on every call, so each study run replays the same answer sequence.
        std::mt19937 random(3);
        for (int day = 0; day < days; ++day) {
            std::vector<std::string> ids;
            // Due questions are those with no review row, meaning never answered, or whose due day
            // is not after today.
            auto st = db().prepare("select A1 from tab_answ a where not exists (select 1 from "
                                   "tab_review r where r.qid = a.A1 and r.due > ?1)");
            st.bind(1, store::today());
            while (st.step())
                ids.push_back(st.text(0));
            for (const auto& id : ids)
                answer(id, std::bernoulli_distribution(0.75)(random));
            clock.advance(std::chrono::hours(24));
        }
    }

    // All due days joined in qid order. Tests compare the joined string for equality, and at one
    // point by string order.
    std::string dueDays() {
        return textAt("select group_concat(due, ',') from (select due from tab_review order by "
                      "qid)");
    }

    std::unique_ptr<question::AnswerRecorder> recorder;
};

// Three days give too few predictions: no fit, no error, the facts unchanged and no due day moved.
TEST_F(ReviewTuningTest, TooFewReviewsKeepTheDefaults) {
    study(3);
    ReviewTuning tuning(*module);
    const auto before = dueDays();
    const ReviewTuning::FitResult result = tuning.fit();
    EXPECT_FALSE(result.fitted);
    EXPECT_TRUE(result.error.empty());
    EXPECT_LT(result.predictions, store::fsrs::kMinimumPredictions);
    EXPECT_FALSE(tuning.facts().fitted);
    EXPECT_FALSE(tuning.facts().canUndo);
    EXPECT_EQ(dueDays(), before);
}

TEST_F(ReviewTuningTest, AFitIsUsedAndCanBeUndone) {
    // Ninety days of study must yield over 400 reviews, enough for a fit.
    study(90);
    ReviewTuning tuning(*module);
    const std::int64_t reviews = tuning.facts().reviews;
    ASSERT_GT(reviews, 400);
    int calls = 0;
    // The progress callback counts its calls and returns true on every call.
    const ReviewTuning::FitResult result = tuning.fit([&](double) { return ++calls > 0; });
    ASSERT_TRUE(result.fitted) << result.predictions;
    EXPECT_GT(calls, 0);
    EXPECT_LE(result.lossAfter, result.lossBefore);
    const auto fitted = tuning.facts();
    EXPECT_TRUE(fitted.fitted);
    EXPECT_TRUE(fitted.canUndo);
    // The fit records the review count it used, so fitDue is false right after it.
    EXPECT_EQ(fitted.reviewsAtFit, reviews);
    EXPECT_FALSE(tuning.fitDue());
    const auto inUse = store::ReviewStore::settings(db()).parameters;
    EXPECT_NE(inUse, store::fsrs::kDefaultParameters);
    // Every state was replayed under the fitted parameters.
    EXPECT_TRUE(store::ReviewStore::check(db()).empty());

    // An empty string from undo means success, and every state is replayed again under the
    // restored set.
    EXPECT_EQ(tuning.undo(), "");
    EXPECT_EQ(store::ReviewStore::settings(db()).parameters, store::fsrs::kDefaultParameters);
    EXPECT_TRUE(store::ReviewStore::check(db()).empty());
    // Undoing again puts the fit back: the two sets change places.
    EXPECT_EQ(tuning.undo(), "");
    EXPECT_EQ(store::ReviewStore::settings(db()).parameters, inUse);
}

TEST_F(ReviewTuningTest, AFitIsOfferedAfterAThousandMoreReviews) {
    ReviewTuning tuning(*module);
    EXPECT_FALSE(tuning.fitDue());
    // The offer counts the log's answers, however they came.
    store::Transaction tx(db());
    for (int i = 0; i < ReviewTuning::kReviewsBetweenFits; ++i) {
        store::ReviewLogStore(*module).append(
            {"Q100", i, "2026-05-20", 3, 0, store::ReviewSource::Practice});
    }
    tx.commit();
    EXPECT_TRUE(tuning.fitDue());
}

TEST_F(ReviewTuningTest, RetentionAndLongestIntervalMoveTheDueDays) {
    study(20);
    ReviewTuning tuning(*module);
    const auto atNinety = dueDays();
    // At 0.97 intervals shorten. The joined string compares lower, so the first due day that
    // changed moved earlier.
    EXPECT_EQ(tuning.saveRetention(0.97, 365), "");
    const auto atNinetySeven = dueDays();
    EXPECT_NE(atNinetySeven, atNinety);
    EXPECT_LT(atNinetySeven, atNinety) << "higher retention: due sooner";
    // 0.5 and 0 lie outside the ranges; they are limited to kMinRetention and kMinInterval, and
    // the save still reports no error.
    EXPECT_EQ(tuning.saveRetention(0.5, 0), "") << "values outside the ranges are limited";
    EXPECT_DOUBLE_EQ(tuning.facts().retention, store::ReviewSettings::kMinRetention);
    EXPECT_EQ(tuning.facts().maximumInterval, ReviewTuning::kMinInterval);
    // With the shortest interval, no state may be due more than one day after its last review.
    EXPECT_EQ(intAt("select count(*) from tab_review where due > date(lastday, '+1 day')"), 0);
    EXPECT_TRUE(store::ReviewStore::check(db()).empty());
}

TEST_F(ReviewTuningTest, AFailedWriteChangesNothing) {
    study(5);
    ReviewTuning tuning(*module);
    const auto before = dueDays();
    // The trigger aborts every update of tab_review. The save returns its error text, the
    // retention stays 0.9 and no due day moves, so the write is undone as a whole.
    db().exec("create trigger no_review_update before update on tab_review "
              "begin select raise(abort, 'disk says no'); end");
    EXPECT_EQ(tuning.saveRetention(0.8, 100), "保存复习设置失败！");
    EXPECT_DOUBLE_EQ(tuning.facts().retention, 0.9);
    EXPECT_EQ(dueDays(), before);
}

// The same fixture, given its own name for the statistics tests.
class ReviewStatisticsTest : public ReviewTuningTest {};

TEST_F(ReviewStatisticsTest, TrueRetentionCountsReviewsOfLearnedQuestions) {
    // 2026-05-18 is a Monday. Q100: first answer (not counted), a same-day answer (not
    // counted), then right and wrong on later days; Q101 right on a later day.
    const auto at = [&](int day) {
        // Puts the clock on the given day of the month used in this test.
        clock.set(store::ManualClock::atLocalDate(2026, 5, day).now());
    };
    at(18);
    answer("Q100", false);
    answer("Q100", true);
    answer("Q101", true);
    at(19);
    answer("Q100", true);
    at(20);
    answer("Q100", false);
    answer("Q101", true);
    ReviewStatistics statistics(*module);
    // Three daily periods ending today, oldest first. The first day has no counted review; the
    // second has Q100's right answer; the third has Q100 wrong and Q101 right, a share of 0.5.
    const auto days = statistics.trueRetention(ReviewStatistics::Period::Day, 3);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].period, "2026-05-18");
    EXPECT_EQ(days[0].reviews, 0);
    EXPECT_EQ(days[1].reviews, 1);
    EXPECT_EQ(days[1].right, 1);
    EXPECT_EQ(days[2].period, "2026-05-20");
    EXPECT_EQ(days[2].reviews, 2);
    EXPECT_DOUBLE_EQ(days[2].share(), 0.5);
    // Weeks are named by their Monday. The week before is empty, and this week holds the 3 counted
    // reviews, 2 of them right.
    const auto weeks = statistics.trueRetention(ReviewStatistics::Period::Week, 2);
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0].period, "2026-05-11");
    EXPECT_EQ(weeks[1].period, "2026-05-18");
    EXPECT_EQ(weeks[1].reviews, 3);
    EXPECT_EQ(weeks[1].right, 2);
    // Months are named by year and month, the earlier one first.
    const auto months = statistics.trueRetention(ReviewStatistics::Period::Month, 2);
    EXPECT_EQ(months.back().period, "2026-05");
    EXPECT_EQ(months.back().reviews, 3);
    EXPECT_EQ(months.front().period, "2026-04");
}

TEST_F(ReviewStatisticsTest, DueDaysAheadAndEstimatedKnowledge) {
    ReviewStatistics statistics(*module);
    EXPECT_DOUBLE_EQ(statistics.estimatedKnowledge(), 0.0) << "nothing answered, nothing known";
    answer("Q100", true);  // stability 2.31: due in 2 days
    answer("Q101", false); // due tomorrow
    answer("Q102", false);
    db().exec("update tab_answ set F1 = 1 where A1 = 'Q102'"); // voided: not counted
    // One entry per day starting today: none today, Q101 tomorrow, Q100 the day after. Q102 is
    // voided, so it is left out.
    const auto due = statistics.dueAhead(30);
    ASSERT_EQ(due.size(), 30u);
    EXPECT_EQ(due[0].day, "2026-05-20");
    EXPECT_EQ(due[0].questions, 0);
    EXPECT_EQ(due[1].questions, 1);
    EXPECT_EQ(due[2].questions, 1);
    EXPECT_DOUBLE_EQ(statistics.estimatedKnowledge(), 2.0) << "both answered today";
    // Ten days later both recall chances have decayed, so their sum falls between 0.5 and 1.6.
    // Both questions are now overdue and counted today.
    clock.advance(std::chrono::hours(24 * 10));
    const double later = statistics.estimatedKnowledge();
    EXPECT_GT(later, 0.5);
    EXPECT_LT(later, 1.6);
    EXPECT_EQ(statistics.dueAhead(30)[0].questions, 2) << "overdue questions count today";
    // periodOf maps a Sunday to the Monday before it, so week keys match the table's Monday names.
    EXPECT_EQ(ReviewStatistics::periodOf("2026-05-24", ReviewStatistics::Period::Week),
              "2026-05-18")
        << "Sunday belongs to the week of the Monday before";
}

} // namespace
} // namespace tessaro::testing
