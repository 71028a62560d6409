#pragma once

#include "UpgradeOutcome.h"
#include "store/BankUpgrade.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessaro::upgrade {

/// An upgrade (BankUpgrader::ApplyUpgrade) run on a thread of its own, through a connection of
/// its own to the bank file, so that the window stays responsive and the learner can cancel:
/// the merge is one transaction, and a cancelled one leaves the bank as it was. The program's
/// own connection reads the result once the job has finished (the write-ahead log lets both
/// connections share the file).
class UpgradeJob {
public:
    UpgradeJob(std::filesystem::path bank, std::string typedPath);
    /// Cancels the job if it still runs and waits for its thread.
    ~UpgradeJob();
    UpgradeJob(const UpgradeJob&) = delete;
    UpgradeJob& operator=(const UpgradeJob&) = delete;

    /// Called on the job's thread as each merge step of a large update begins (tests use it to
    /// act at a known moment). Set before start().
    std::function<void(store::MergeStep)> onWorkerStep;

    void start();
    /// Asks the job to stop; safe from any thread. It ends as Cancelled unless it was done.
    void cancel();
    bool finished() const { return m_finished.load(); }
    /// Blocks until the job has finished.
    void wait();

    /// The merge steps begun since the last call, in order; safe while the job runs.
    std::vector<store::MergeStep> takeSteps();

    // The result, once finished() is true.
    UpgradeOutcome outcome() const { return m_outcome; }
    const std::string& error() const { return m_error; }
    const std::optional<store::UpdateFinding>& finding() const { return m_finding; }

private:
    void run();

    std::filesystem::path m_bank;
    std::string m_typedPath;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::mutex m_mutex;
    std::vector<store::MergeStep> m_steps;
    UpgradeOutcome m_outcome = UpgradeOutcome::Failed;
    std::string m_error;
    std::optional<store::UpdateFinding> m_finding;
    std::thread m_thread;
};

} // namespace tessaro::upgrade
