#include "UpgradeSession.h"

#include "store/DataModule.h"
#include "store/Text.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tessaro::upgrade {

namespace {

bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

} // namespace

UpgradeSession::UpgradeSession(store::DataModule& module) : m_module(module) {}

UpgradeReport UpgradeSession::start(const std::string& typedPath) {
    BankUpgrader upgrader(m_module.db());
    upgrader.onStep = onStep;
    m_outcome = upgrader.ApplyUpgrade(typedPath);
    return reportFor(m_outcome, upgrader.finding());
}

std::unique_ptr<UpgradeJob> UpgradeSession::begin(const std::string& typedPath) {
    return std::make_unique<UpgradeJob>(m_module.bankPath(), typedPath);
}

UpgradeReport UpgradeSession::finish(const UpgradeJob& job) {
    m_outcome = job.outcome();
    return reportFor(m_outcome, job.finding());
}

std::string UpgradeSession::dialogFolder(const std::string& typedPath) {
    const std::string remembered = m_module.settings().text(store::Setting::UpgradeFolder);
    if (isFolder(remembered))
        return remembered;
    const std::string typed = store::trimBlanks(typedPath);
    const std::string parent = typed.empty() ? "" : fs::path(typed).parent_path().string();
    return isFolder(parent) ? parent : std::string();
}

void UpgradeSession::filePicked(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    if (!folder.empty())
        m_module.settings().setText(store::Setting::UpgradeFolder, folder);
}

} // namespace tessaro::upgrade
