#pragma once

#include "UpgradeOutcome.h"

#include <string>

namespace tessaro::upgrade {

/// What the upgrade window tells the learner about an outcome, through its message dialog
/// (button set 1, mode "NO").
struct UpgradeReport {
    std::string title;
    std::string text;
    int page = 1; ///< 0 提示, 1 警告, 2 错误
};

UpgradeReport reportFor(UpgradeOutcome outcome);

} // namespace tessaro::upgrade
