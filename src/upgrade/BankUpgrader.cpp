#include "BankUpgrader.h"

#include "store/Backups.h"
#include "store/Text.h"

#include <filesystem>

namespace tessaro::upgrade {

BankUpgrader::BankUpgrader(store::Database& bank) : m_bank(bank) {}

UpgradeOutcome BankUpgrader::ApplyUpgrade(const std::string& typedPath) {
    m_error.clear();
    m_finding.reset();
    const std::string path = store::trimBlanks(typedPath);
    if (path.empty())
        return UpgradeOutcome::NoPath;
    store::BankUpgrade upgrade(m_bank);
    if (!upgrade.open(path)) {
        m_error = upgrade.lastError();
        return UpgradeOutcome::CannotOpen;
    }
    // Nothing reads the file's rows before its make-up is known to be plain tables.
    if (const auto found = upgrade.checkMakeUp(stop))
        return refused(*found);
    store::UpdateIdentity identity;
    if (const auto refusedIdentity = refusal(upgrade, identity))
        return *refusedIdentity;
    if (const auto found = upgrade.check(stop))
        return refused(*found);
    m_bank.stopWhen(stop);
    const UpgradeOutcome outcome = merge(upgrade, identity);
    m_bank.stopWhen(nullptr);
    return outcome;
}

UpgradeOutcome BankUpgrader::merge(store::BankUpgrade& upgrade,
                                   const store::UpdateIdentity& identity) {
    // A snapshot first, so that an upgrade can always be taken back.
    const auto snapshot = store::backups::take(
        m_bank, store::backups::folderFor(std::filesystem::path(m_bank.path()).parent_path()));
    if (stopped())
        return UpgradeOutcome::Cancelled;
    if (!snapshot.error.empty()) {
        m_error = "no snapshot could be taken before the upgrade: " + snapshot.error;
        return UpgradeOutcome::Failed;
    }
    const bool large = upgrade.questionCount() >= kLargeUpdate;
    // The write lock is taken first, waiting for another writer as long as the busy timeout
    // (or until cancelled).
    std::optional<store::WriteTransaction> tx;
    try {
        tx.emplace(m_bank);
    } catch (const store::DbError& error) {
        m_error = error.what();
        return stopped() ? UpgradeOutcome::Cancelled : UpgradeOutcome::Failed;
    }
    bool merged = upgrade.merge(identity, [&](store::MergeStep step) {
        if (stopped())
            throw store::DbError("the upgrade was cancelled");
        if (large && onStep)
            onStep(step);
    });
    m_error = upgrade.lastError();
    if (merged) {
        try {
            tx->commit();
        } catch (const store::DbError& error) {
            m_error = error.what();
            merged = false;
        }
    }
    if (merged)
        return UpgradeOutcome::Upgraded;
    return stopped() ? UpgradeOutcome::Cancelled : UpgradeOutcome::Failed;
}

UpgradeOutcome BankUpgrader::refused(const store::UpdateFinding& finding) {
    m_error = finding.describe();
    if (finding.fault == store::UpdateFault::Stopped)
        return UpgradeOutcome::Cancelled;
    m_finding = finding;
    return UpgradeOutcome::Refused;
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
