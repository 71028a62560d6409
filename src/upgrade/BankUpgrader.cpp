#include "BankUpgrader.h"

#include "store/Backups.h"
#include "store/Text.h"

#include <filesystem>

namespace tessaro::upgrade {

BankUpgrader::BankUpgrader(store::Database& bank) : m_bank(bank) {}

UpgradeOutcome BankUpgrader::ApplyUpgrade(const std::string& typedPath) {
    m_error.clear();
    const std::string path = store::trimBlanks(typedPath);
    if (path.empty())
        return UpgradeOutcome::NoPath;
    store::BankUpgrade upgrade(m_bank);
    if (!upgrade.open(path)) {
        m_error = upgrade.lastError();
        return UpgradeOutcome::CannotOpen;
    }
    store::UpdateIdentity identity;
    if (const auto refused = refusal(upgrade, identity))
        return *refused;
    // A snapshot first, so that an upgrade can always be taken back.
    const auto snapshot = store::backups::take(
        m_bank, store::backups::folderFor(std::filesystem::path(m_bank.path()).parent_path()));
    if (!snapshot.error.empty()) {
        m_error = "no snapshot could be taken before the upgrade: " + snapshot.error;
        return UpgradeOutcome::Failed;
    }
    const bool large = upgrade.questionCount() >= kLargeUpdate;
    const bool merged = upgrade.merge(identity, [&](store::MergeStep step) {
        if (large && onStep)
            onStep(step);
    });
    m_error = upgrade.lastError();
    return merged ? UpgradeOutcome::Upgraded : UpgradeOutcome::Failed;
}

std::optional<UpgradeOutcome> BankUpgrader::refusal(store::BankUpgrade& upgrade,
                                                    store::UpdateIdentity& identity) {
    try {
        identity = upgrade.identity();
        if (!upgrade.productKnown(identity.cpbs))
            return UpgradeOutcome::ForeignProduct;
        if (upgrade.alreadyApplied(identity.sjbs))
            return UpgradeOutcome::AlreadyApplied;
    } catch (const store::DbError& error) {
        m_error = error.what();
        return UpgradeOutcome::CannotOpen;
    }
    return std::nullopt;
}

} // namespace tessaro::upgrade
