// The learner's reports of every upgrade outcome.
#include "upgrade/UpgradeReport.h"

#include <gtest/gtest.h>
#include <tuple>

namespace tessaro::upgrade {
namespace {

using Row = std::tuple<UpgradeOutcome, const char*, const char*, int>;

class Report : public ::testing::TestWithParam<Row> {};

TEST_P(Report, NamesTheOutcomeWithItsTitleAndPage) {
    const auto [outcome, title, text, page] = GetParam();
    const UpgradeReport report = reportFor(outcome);
    EXPECT_EQ(report.title, title);
    EXPECT_EQ(report.text, text);
    EXPECT_EQ(report.page, page);
}

INSTANTIATE_TEST_SUITE_P(
    Upgrade, Report,
    ::testing::Values(Row{UpgradeOutcome::NoPath, "提示", "请点击文件夹按钮选择升级文件！", 1},
                      Row{UpgradeOutcome::CannotOpen, "错误", "无法打开升级文件！", 2},
                      Row{UpgradeOutcome::ForeignProduct, "提示", "升级文件不属于本软件！", 1},
                      Row{UpgradeOutcome::AlreadyApplied, "提示", "您已升级过了！", 1},
                      Row{UpgradeOutcome::Upgraded, "提示", "升级成功！", 0},
                      Row{UpgradeOutcome::Failed, "提示", "升级失败！", 2},
                      Row{UpgradeOutcome::Cancelled, "提示", "升级已取消，题库没有改变。", 1}));

TEST(RefusedReport, NamesTheReasonAndWhereItIs) {
    const store::UpdateFinding finding{store::UpdateFault::Dangling, "tab_answ", "U5202010001",
                                       "K3", "names no knowledge point"};
    const UpgradeReport report = reportFor(UpgradeOutcome::Refused, finding);
    EXPECT_EQ(report.title, "错误");
    EXPECT_EQ(report.page, 2);
    EXPECT_EQ(report.text, "升级文件有误，没有升级：引用的章节、考点、目录或试题不存在"
                           "（表 tab_answ，行 U5202010001，列 K3）。题库没有改变。");
    const store::UpdateFinding damaged{store::UpdateFault::Damaged, "", "", "", "damaged"};
    EXPECT_EQ(reportFor(UpgradeOutcome::Refused, damaged).text,
              "升级文件有误，没有升级：文件已损坏。题库没有改变。");
}

} // namespace
} // namespace tessaro::upgrade
