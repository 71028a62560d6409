#pragma once

#include "store/ReviewOptimizer.h"
#include "store/ReviewScheduler.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning {

/// The review schedule's settings as the settings window shows and changes them: the desired
/// retention, the longest interval, and the memory model's parameters fitted to the learner's
/// own review log (with the fit before kept, so that it can be undone). Each change is one
/// transaction that also moves every question's state and due day to follow from it.
class ReviewTuning {
public:
    /// The log grows by this many answers before a new fit is offered.
    static constexpr std::int64_t kReviewsBetweenFits = 1000;

    explicit ReviewTuning(store::DataModule& module) : m_module(module) {}

    struct Facts {
        double retention = 0.9;
        int maximumInterval = 365;
        std::int64_t reviews = 0;      ///< answers in the log
        std::int64_t reviewsAtFit = 0; ///< answers in the log at the last fit
        bool fitted = false;           ///< parameters other than the defaults are in use
        bool canUndo = false;          ///< a fit can be taken back
    };
    Facts facts();

    /// True when the log has grown by kReviewsBetweenFits answers since the last fit.
    bool fitDue();

    /// Stores retention and longest interval (clamped to their ranges). Empty on success,
    /// otherwise the learner's message.
    std::string saveRetention(double retention, int maximumInterval);

    struct FitResult {
        bool fitted = false; ///< false: too few reviews, or cancelled; nothing changed
        std::int64_t predictions = 0;
        double lossBefore = 0, lossAfter = 0; ///< log loss of the parameters before and after
        std::string error;                    ///< the learner's message when the write failed
    };
    /// Fits the parameters to the log and puts them in use. `progress` as in fsrs::fit.
    FitResult fit(const std::function<bool(double)>& progress = {});
    /// Puts the parameters before the last fit back. Empty on success, otherwise the message.
    std::string undo();

    static constexpr int kMinInterval = 1;
    static constexpr int kMaxInterval = 36500;

private:
    store::DataModule& m_module;
};

} // namespace tessaro::planning
