#pragma once

#include "BankUpgrader.h"
#include "UpgradeJob.h"
#include "UpgradeReport.h"

#include <functional>
#include <memory>
#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::upgrade {

/// What the upgrade window does without drawing it: applying the typed path and reporting the
/// outcome, and the folder the file dialog starts in.
class UpgradeSession {
public:
    explicit UpgradeSession(store::DataModule& module);

    /// Called as each merge step of a large update begins.
    std::function<void(store::MergeStep)> onStep;

    /// ApplyUpgrade on the typed path; the report the window shows.
    UpgradeReport start(const std::string& typedPath);
    /// The same attempt run by a job on a thread of its own (not yet started), for the window.
    std::unique_ptr<UpgradeJob> begin(const std::string& typedPath);
    /// The report of a finished job, whose outcome becomes the last one.
    UpgradeReport finish(const UpgradeJob& job);
    UpgradeOutcome lastOutcome() const { return m_outcome; }

    /// The folder the file dialog opens in: the remembered one while it still exists, else the
    /// folder of the typed path when that exists, else empty (the dialog's own choice).
    std::string dialogFolder(const std::string& typedPath);
    /// The learner picked a file in the dialog: its folder is remembered for the next time.
    void filePicked(const std::string& path);

private:
    store::DataModule& m_module;
    UpgradeOutcome m_outcome = UpgradeOutcome::NoPath;
};

} // namespace tessaro::upgrade
