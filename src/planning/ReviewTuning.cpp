#include "ReviewTuning.h"

#include "store/DataModule.h"
#include "store/ReviewLogStore.h"
#include "store/ReviewStore.h"

#include <algorithm>

namespace tessaro::planning {

namespace {

constexpr const char* kWriteFailed = "保存复习设置失败！";

} // namespace

ReviewTuning::Facts ReviewTuning::facts() {
    store::Database& db = m_module.db();
    const store::ReviewSettings s = store::ReviewStore::settings(db);
    Facts f;
    f.retention = s.retention;
    f.maximumInterval = s.maximumInterval;
    f.reviews = store::ReviewLogStore::count(db);
    f.reviewsAtFit = store::ReviewStore::reviewsAtFit(db);
    f.fitted = s.parameters != store::fsrs::kDefaultParameters;
    f.canUndo = store::ReviewStore::previousParameters(db).has_value();
    return f;
}

bool ReviewTuning::fitDue() {
    const Facts f = facts();
    return f.reviews - f.reviewsAtFit >= kReviewsBetweenFits;
}

std::string ReviewTuning::saveRetention(double retention, int maximumInterval) {
    retention = std::clamp(retention, store::ReviewSettings::kMinRetention,
                           store::ReviewSettings::kMaxRetention);
    maximumInterval = std::clamp(maximumInterval, kMinInterval, kMaxInterval);
    try {
        store::Transaction tx(m_module.db());
        store::ReviewStore::saveRetention(m_module.db(), retention, maximumInterval);
        tx.commit();
        return {};
    } catch (const store::DbError&) {
        return kWriteFailed;
    }
}

ReviewTuning::FitResult ReviewTuning::fit(const std::function<bool(double)>& progress) {
    FitResult r;
    store::Database& db = m_module.db();
    const auto sequences = store::ReviewStore::logSequences(db);
    const store::fsrs::FitOutcome outcome = store::fsrs::fit(sequences, progress);
    r.predictions = outcome.predictions;
    if (!outcome.fitted)
        return r;
    r.lossBefore =
        store::fsrs::evaluate(store::ReviewStore::settings(db).parameters, sequences).logLoss;
    r.lossAfter = store::fsrs::evaluate(outcome.parameters, sequences).logLoss;
    try {
        store::Transaction tx(db);
        store::ReviewStore::saveFit(db, outcome.parameters);
        tx.commit();
        r.fitted = true;
    } catch (const store::DbError&) {
        r.error = kWriteFailed;
    }
    return r;
}

std::string ReviewTuning::undo() {
    try {
        store::Transaction tx(m_module.db());
        if (!store::ReviewStore::undoFit(m_module.db()))
            return "没有可以撤销的优化。";
        tx.commit();
        return {};
    } catch (const store::DbError&) {
        return kWriteFailed;
    }
}

} // namespace tessaro::planning
