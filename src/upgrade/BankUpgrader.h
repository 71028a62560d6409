#pragma once

#include "UpgradeOutcome.h"
#include "store/BankUpgrade.h"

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

    /// Checks the typed path (trimmed) and the file it names, then merges it. The file is
    /// detached again before this returns, whatever the outcome.
    UpgradeOutcome ApplyUpgrade(const std::string& typedPath);

    /// Why the last attempt was refused or failed, for diagnostics; empty after success.
    const std::string& lastError() const { return m_error; }

private:
    /// Reads the identity into `identity`; the outcome when the product or upgrade is refused.
    std::optional<UpgradeOutcome> refusal(store::BankUpgrade& upgrade,
                                          store::UpdateIdentity& identity);

    store::Database& m_bank;
    std::string m_error;
};

} // namespace tessaro::upgrade
