#pragma once

#include "Fsrs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Fitting the 21 FSRS-6 parameters to one learner's answers, and measuring how well a set of
/// parameters predicts them.
///
/// The data are the questions' answer sequences. Every answer given on a later day than the
/// question's previous one is a prediction: the model's recall probability R(t, S) before it
/// against the outcome (right when the grade is above 1). The fit minimises the mean log loss
/// of those predictions, in two stages as the reference optimiser does:
///   1. the four initial stabilities w0..w3 from the questions' first answers on a later day
///      (see pretrainedInitialStabilities);
///   2. all 21 parameters, starting from the defaults with those initial stabilities, by Adam
///      (learning rate 0.04, β 0.9 / 0.999) over mini-batches of about 512 predictions for 5
///      passes over the data with a cosine-annealed learning rate, the gradient computed
///      exactly by running the model on numbers that carry their 21 derivatives. The loss adds
///      Σ ((w - w_start) / spread)² once over a pass, spread being roughly how far each
///      parameter varies between learners: a small log moves the parameters only as far as its
///      evidence carries them. After each step every parameter is clamped to
///      fsrs::kParameterBounds, and w0..w3 to kMinInitialStability or more (the model's floor
///      for a first stability: below it they would act nowhere here, yet read differently
///      elsewhere).
/// Questions whose first interval is a rare one (see pretrainedInitialStabilities) take part
/// in neither stage. With fewer than kMinimumPredictions predictions the defaults are returned
/// unchanged.
namespace tessaro::store::fsrs {

/// One answer of a question's sequence.
struct Review {
    int days = 0;  ///< whole days since the question's previous answer (0 for the first)
    int grade = 3; ///< 1..4
};
using ReviewSequence = std::vector<Review>;

/// How well parameters predict a set of sequences.
struct Metrics {
    double logLoss = 0;
    double rmseBins = 0; ///< RMSE between mean prediction and mean outcome over 20 bins of R
    double auc = 0;      ///< area under the ROC curve of R against the outcomes
    std::int64_t predictions = 0;
};

/// The metrics of the parameters' predictions on the sequences.
Metrics evaluate(const Parameters& w, const std::vector<ReviewSequence>& sequences);
/// The metrics of any predictor: probabilities and outcomes side by side.
Metrics metricsOf(const std::vector<double>& predictions, const std::vector<int>& outcomes);

/// The initial stabilities S0(again), S0(hard), S0(good), S0(easy) the answers suggest.
///
/// For each first grade, the second answers (the first on a later day) are grouped by the
/// days since the first; the rarest intervals (together at most a twentieth of the grade's
/// questions, or 20) and intervals over 100 days after a grade below "easy" are left out. A
/// forgetting curve of the default decay is fitted to the share of right answers per interval,
/// weighted by the answers behind it, each share pulled towards the learner's overall share as
/// if by one more answer, plus |S - default| / 16. Where a lower grade comes out with the
/// longer stability, the grade with more answers decides for both; grades nobody gave (this
/// program's learners give only "again" and "good") are filled in from the others by the
/// relation of the defaults. Without any second answer the defaults come back.
std::array<double, 4> pretrainedInitialStabilities(const std::vector<ReviewSequence>& sequences);

/// How many predictions the log must offer before a fit is attempted.
inline constexpr std::int64_t kMinimumPredictions = 200;

struct FitOutcome {
    Parameters parameters = kDefaultParameters;
    bool fitted = false; ///< false when the data were too few and defaults returned
    std::int64_t predictions = 0;
};

/// Fits the parameters. `progress` is told the share done (0..1) now and then and may return
/// false to cancel, in which case the defaults come back unfitted.
FitOutcome fit(const std::vector<ReviewSequence>& sequences,
               const std::function<bool(double)>& progress = {});

} // namespace tessaro::store::fsrs
