#include "UpgradeReport.h"

namespace tessaro::upgrade {

UpgradeReport reportFor(UpgradeOutcome outcome) {
    switch (outcome) {
    case UpgradeOutcome::NoPath:
        return {"提示", "请点击文件夹按钮选择升级文件！", 1};
    case UpgradeOutcome::CannotOpen:
        return {"错误", "无法打开升级文件！", 2};
    case UpgradeOutcome::ForeignProduct:
        return {"提示", "升级文件不属于本软件！", 1};
    case UpgradeOutcome::AlreadyApplied:
        return {"提示", "您已升级过了！", 1};
    case UpgradeOutcome::Upgraded:
        return {"提示", "升级成功！", 0};
    case UpgradeOutcome::Failed:
        break;
    }
    return {"提示", "升级失败！", 2};
}

} // namespace tessaro::upgrade
