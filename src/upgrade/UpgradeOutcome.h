#pragma once

namespace tessaro::upgrade {

/// How an attempt to apply an update file ended; the window turns each into its report.
enum class UpgradeOutcome {
    NoPath,         ///< nothing was given to apply
    CannotOpen,     ///< missing, unreadable, not an update file, or without its identity table
    ForeignProduct, ///< the update names a product the bank does not hold
    AlreadyApplied, ///< the bank already holds this upgrade
    Refused,        ///< the file failed its check before the merge; the bank is as it was
    Upgraded,       ///< merged and committed
    Failed,         ///< the merge was refused as a whole; the bank is as it was
    Cancelled,      ///< stopped by the learner; the bank is as it was
};

} // namespace tessaro::upgrade
