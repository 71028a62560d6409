#include "UpgradeJob.h"

#include "BankUpgrader.h"
#include "store/Database.h"

#include <utility>

namespace tessaro::upgrade {

UpgradeJob::UpgradeJob(std::filesystem::path bank, std::string typedPath)
    : m_bank(std::move(bank)), m_typedPath(std::move(typedPath)) {}

UpgradeJob::~UpgradeJob() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void UpgradeJob::start() {
    m_thread = std::thread([this] { run(); });
}

void UpgradeJob::cancel() {
    m_stop = true;
}

void UpgradeJob::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<store::MergeStep> UpgradeJob::takeSteps() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_steps, {});
}

void UpgradeJob::run() {
    try {
        store::Database bank(m_bank.string(), store::Database::Mode::ReadWrite);
        BankUpgrader upgrader(bank);
        upgrader.stop = &m_stop;
        upgrader.onStep = [this](store::MergeStep step) {
            {
                std::lock_guard lock(m_mutex);
                m_steps.push_back(step);
            }
            if (onWorkerStep)
                onWorkerStep(step);
        };
        m_outcome = upgrader.ApplyUpgrade(m_typedPath);
        m_error = upgrader.lastError();
        m_finding = upgrader.finding();
    } catch (const store::DbError& error) {
        m_outcome = UpgradeOutcome::Failed;
        m_error = error.what();
    }
    m_finished = true;
}

} // namespace tessaro::upgrade
