#pragma once

#include "HistoryTally.h"
#include "KindForecast.h"
#include "store/PlanSettingsStore.h"

#include <vector>

namespace tessaro::forecast {

/// The forecast of a mock paper's score from the learner's own history.
///
/// Evidence. Each answered question in the bank (E2 holds an answer) is one observation of the
/// learner: y = 1 when its last answer (E2) is right by the exam's marking rule and the question
/// is off the wrong-question list, y = ½ when it is right but the question is still on the list
/// (E4 < 0: missed recently), y = 0 when wrong. It weighs w = 0.5^(d / 30) with d the days since
/// its last answer (E1): recent answers count most. Once the memory model's parameters are
/// fitted to the learner's own review log, a question with a memory state is observed as its
/// recall probability today instead (y = R(t, S), Fsrs.h), with the same weight. Sums are kept
/// per question type and chapter (HistoryTally): W = Σ w, R = Σ w·y.
///
/// Accuracy, shrunk in three levels (empirical Bayes with fixed prior strength κ = 4 answers):
///   learner       m_L = (1 + R_all) / (2 + W_all)                 (Beta(1, 1) prior)
///   type t below a draw's chapter prefix
///                 m_T = (κ·m_L + R_T) / (κ + W_T)
///   chapter c     p_c = (κ·m_T + R_c) / (κ + W_c)
/// so a type never practised takes the learner's overall level, and a chapter never practised
/// its type's level.
///
/// A draw of n questions of type t from prefix P (PaperComposition, switched on by B2 > 0 in
/// the kind's type table, n at most what the pool offers) picks questions uniformly, so its
/// accuracy is p = Σ_c N_c·p_c / N over the pool's N_c questions per chapter. Its right answers
/// are beta-binomial: n draws with an accuracy Beta(p·ν, (1−p)·ν), ν = κ + W_T, which adds the
/// uncertainty of the estimate to the paper's own chance. Each right answer earns B3 marks and a
/// wrong or partial one nothing (the exam marks multiple choice all or nothing).
///
/// Score. The draws are independent; their distributions are convolved exactly over whole
/// marks (ScoreDistribution). The forecast is its mean, its 5 % and 95 % quantiles (the 90 %
/// interval) and P(score ≥ LeastMark). A chapter's expected loss is Σ over draws of
/// n·B3·(N_c/N)·(1 − p_c). With less than 10 weighted answers in the kind's pools the forecast
/// is marked as having too little history.
class ForecastModel {
public:
    /// The forecast of paper kind 1..5 whose type table is `types` (table order).
    static KindForecast forecast(int kind,
                                 const std::vector<store::PlanSettingsStore::PaperType>& types,
                                 int leastMark, const HistoryTally& tally);

    /// Shrinks weighted history (weight, weighted right) towards a prior mean.
    static double shrink(double priorMean, double weight, double weightedRight);
    /// The learner's overall level m_L.
    static double learnerLevel(const HistoryTally& tally);
};

} // namespace tessaro::forecast
