#pragma once

#include "UpgradeOutcome.h"
#include "store/UpdateCheck.h"

#include <optional>
#include <string>

namespace tessaro::upgrade {

/// What the upgrade window tells the learner about an outcome, through its message dialog
/// (button set 1, mode "NO").
struct UpgradeReport {
    std::string title;
    std::string text;
    int page = 1; ///< 0 提示, 1 警告, 2 错误
};

/// The report of an outcome; a refused file's report names its first finding and where it is.
UpgradeReport reportFor(UpgradeOutcome outcome,
                        const std::optional<store::UpdateFinding>& finding = std::nullopt);

} // namespace tessaro::upgrade
