#include "BankRefusal.h"

#include "store/Clock.h"

namespace tessaro::app {

namespace {

using store::ConnectProblem;

std::string reasonFor(const store::DataModule& module) {
    switch (module.connectProblem()) {
    case ConnectProblem::Missing:
        return "找不到题库文件。";
    case ConnectProblem::InUse:
        return module.lockHolder() ? "题库正被另一个运行中的本程序使用（进程 " +
                                         std::to_string(*module.lockHolder()) + "），请先关闭它。"
                                   : "题库正被另一个运行中的本程序使用，请先关闭它。";
    case ConnectProblem::ReadOnly:
        return "题库文件或它所在的文件夹不能写入。";
    case ConnectProblem::NotABank:
        return "这个文件不是本程序的题库。";
    case ConnectProblem::NewerVersion:
        return "这个题库由更新版本的本程序建立，请先升级程序。";
    case ConnectProblem::Incomplete:
        return "题库缺少程序要用的表或列（" + module.connectError() + "）。";
    case ConnectProblem::Damaged:
        return "题库文件已损坏。";
    case ConnectProblem::UpgradeFailed:
        return "题库由较早版本的本程序建立，升级到本版本失败，题库保持原样（" +
               module.connectError() + "）。";
    case ConnectProblem::None:
    case ConnectProblem::Other:
        break;
    }
    return module.connectError();
}

} // namespace

BankRefusal describeRefusal(const store::DataModule& module) {
    BankRefusal refusal;
    refusal.reason = reasonFor(module) + "\n文件：" + module.bankPath().string();
    switch (module.connectProblem()) {
    case ConnectProblem::NotABank:
    case ConnectProblem::Incomplete:
    case ConnectProblem::Damaged:
    case ConnectProblem::Other:
        refusal.restorable = true;
        break;
    default:
        break;
    }
    return refusal;
}

std::string restoreOffer(const std::filesystem::path& snapshot,
                         const std::filesystem::path& setAside) {
    return "有一份自动备份：" + snapshot.filename().string() +
           "，已通过完整检查。\n要用它恢复题库吗？现在的题库文件会连同它的日志文件另存为 " +
           setAside.string() + "。";
}

std::filesystem::path setAsideName(const std::filesystem::path& bank) {
    std::filesystem::path out = bank.string() + ".refused";
    for (int n = 2; std::filesystem::exists(out); ++n)
        out = bank.string() + ".refused-" + std::to_string(n);
    return out;
}

} // namespace tessaro::app
