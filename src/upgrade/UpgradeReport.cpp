#include "UpgradeReport.h"

namespace tessaro::upgrade {

namespace {

std::string reasonOf(store::UpdateFault fault) {
    switch (fault) {
    case store::UpdateFault::Damaged:
        return "文件已损坏";
    case store::UpdateFault::NotPlain:
        return "含有升级文件不应有的表、视图、触发器或索引";
    case store::UpdateFault::BadValue:
        return "数据不符合题库的规则";
    case store::UpdateFault::TooLong:
        return "内容过长";
    case store::UpdateFault::UnknownType:
        return "题型代码不是本软件的题型";
    case store::UpdateFault::Dangling:
        return "引用的章节、考点、目录或试题不存在";
    case store::UpdateFault::NotRichText:
        return "内容不是本软件能读的RTF格式";
    case store::UpdateFault::Stopped:
        break;
    }
    return "检查没有完成";
}

/// "（表 tab_answ，行 Q1，列 K3）", as far as the finding says where.
std::string placeOf(const store::UpdateFinding& finding) {
    if (finding.table.empty())
        return {};
    std::string out = "（表 " + finding.table;
    if (!finding.row.empty())
        out += "，行 " + finding.row;
    if (!finding.column.empty())
        out += "，列 " + finding.column;
    return out + "）";
}

} // namespace

UpgradeReport reportFor(UpgradeOutcome outcome,
                        const std::optional<store::UpdateFinding>& finding) {
    switch (outcome) {
    case UpgradeOutcome::NoPath:
        return {"提示", "请点击文件夹按钮选择升级文件！", 1};
    case UpgradeOutcome::CannotOpen:
        return {"错误", "无法打开升级文件！", 2};
    case UpgradeOutcome::ForeignProduct:
        return {"提示", "升级文件不属于本软件！", 1};
    case UpgradeOutcome::AlreadyApplied:
        return {"提示", "您已升级过了！", 1};
    case UpgradeOutcome::Refused:
        return {"错误",
                "升级文件有误，没有升级：" +
                    (finding ? reasonOf(finding->fault) + placeOf(*finding) : std::string()) +
                    "。题库没有改变。",
                2};
    case UpgradeOutcome::Upgraded:
        return {"提示", "升级成功！", 0};
    case UpgradeOutcome::Cancelled:
        return {"提示", "升级已取消，题库没有改变。", 1};
    case UpgradeOutcome::Failed:
        break;
    }
    return {"提示", "升级失败！", 2};
}

} // namespace tessaro::upgrade
