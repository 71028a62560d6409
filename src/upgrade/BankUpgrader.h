#pragma once

#include "UpgradeOutcome.h"
#include "store/BankUpgrade.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessaro::store {
class Database;
}

namespace tessaro::upgrade {

/// The upgrade of the bank from an update file picked by the learner: the checks in their
/// order, then the merge. Holds no window; the window shows the outcome.
class BankUpgrader {
public:
    /// Updates with at least this many questions report their merge steps (the window shows the
    /// progress window for them).
    static constexpr std::int64_t kLargeUpdate = 2000;

    explicit BankUpgrader(store::Database& bank);

    /// Called as each merge step begins, for large updates only.
    std::function<void(store::MergeStep)> onStep;
    /// When set (from any thread), the attempt stops at its next step with the bank as it was
    /// and ends as Cancelled.
    const std::atomic<bool>* stop = nullptr;

    /// Checks the typed path (trimmed) and the file it names, then merges it: the file's
    /// make-up, its identity, every row of it (store::UpdateCheck), a snapshot of the bank,
    /// then the merge. The file is detached again before this returns, whatever the outcome.
    UpgradeOutcome ApplyUpgrade(const std::string& typedPath);

    /// Why the last attempt was refused or failed, for diagnostics; empty after success.
    const std::string& lastError() const { return m_error; }
    /// What the check found in a Refused file.
    const std::optional<store::UpdateFinding>& finding() const { return m_finding; }

private:
    /// Reads the identity into `identity`; the outcome when the product or upgrade is refused.
    std::optional<UpgradeOutcome> refusal(store::BankUpgrade& upgrade,
                                          store::UpdateIdentity& identity);
    /// The outcome of a check that found something.
    UpgradeOutcome refused(const store::UpdateFinding& finding);
    bool stopped() const { return stop && stop->load(); }
    UpgradeOutcome merge(store::BankUpgrade& upgrade, const store::UpdateIdentity& identity);

    store::Database& m_bank;
    std::string m_error;
    std::optional<store::UpdateFinding> m_finding;
};

} // namespace tessaro::upgrade
