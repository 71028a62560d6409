#include "ReviewSettingsWindow.h"

#include "ReviewStatsWindow.h"
#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <cmath>

namespace tessaro::planning::ui {

namespace {

QLabel* label(const char* name, const QString& text, QRect at, QWidget* parent) {
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(name);
    widget->setGeometry(at);
    widget->setWordWrap(true);
    return widget;
}

QPushButton* button(const char* name, const QString& text, QRect at, QWidget* parent) {
    auto* widget = new tessaro::ui::ShapeButton(text, parent);
    widget->setObjectName(name);
    widget->setAccessibleName(text);
    widget->setAutoDefault(false);
    widget->setGeometry(at);
    return widget;
}

/// Runs a fit behind the progress window; returns the result.
ReviewTuning::FitResult fitWithProgress(ReviewTuning& tuning) {
    tessaro::ui::ProgressScope progress("正在按您的复习记录优化参数...");
    int shown = -1;
    return tuning.fit([&](double share) {
        const int percent = static_cast<int>(share * 100);
        if (percent / 5 != shown / 5) {
            shown = percent;
            progress.phase(QString("正在按您的复习记录优化参数... %1%").arg(percent));
        }
        return true;
    });
}

void reportFit(const ReviewTuning::FitResult& r) {
    if (!r.error.empty()) {
        tessaro::ui::ShowMsgDlg("错误", QString::fromStdString(r.error),
                                tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Error);
        return;
    }
    if (!r.fitted) {
        tessaro::ui::ShowMsgDlg(
            "提示",
            QString("复习记录还太少（隔天的复习有 %1 次，至少需要 %2 次），仍用默认参数。")
                .arg(r.predictions)
                .arg(store::fsrs::kMinimumPredictions),
            tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Info);
        return;
    }
    tessaro::ui::ShowMsgDlg(
        "提示",
        QString("参数已按您的 %1 次复习优化，预测误差（对数损失）由 %2 降到 %3。")
            .arg(r.predictions)
            .arg(r.lossBefore, 0, 'f', 4)
            .arg(r.lossAfter, 0, 'f', 4),
        tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Info);
}

} // namespace

ReviewSettingsWindow::ReviewSettingsWindow(store::DataModule& module, QWidget* parent)
    : QDialog(parent), m_module(module), m_tuning(module) {
    setObjectName("TFrmReviewConfig");
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("复习设置");
    setFont(tessaro::ui::look::songti(14));
    setStyleSheet("#TFrmReviewConfig { background: rgb(193, 209, 227); }");

    label("ReviewRetentionLabel", "期望记忆率", {16, 16, 100, 22}, this);
    m_retention = new QDoubleSpinBox(this);
    m_retention->setObjectName("ReviewRetention");
    m_retention->setAccessibleName("期望记忆率");
    m_retention->setRange(store::ReviewSettings::kMinRetention,
                          store::ReviewSettings::kMaxRetention);
    m_retention->setDecimals(2);
    m_retention->setSingleStep(0.01);
    m_retention->setGeometry(130, 14, 70, 24);
    label("ReviewRetentionHelp", "题目到期时您仍能答对的把握；越高，复习越勤。", {16, 42, 380, 22},
          this);

    label("ReviewIntervalLabel", "最长间隔（天）", {16, 76, 110, 22}, this);
    m_interval = new QSpinBox(this);
    m_interval->setObjectName("ReviewMaxInterval");
    m_interval->setAccessibleName("最长间隔（天）");
    m_interval->setRange(ReviewTuning::kMinInterval, ReviewTuning::kMaxInterval);
    m_interval->setGeometry(130, 74, 70, 24);
    label("ReviewIntervalHelp", "一道题两次复习之间最多相隔的天数。", {16, 102, 380, 22}, this);

    m_facts = label("ReviewFacts", "", {16, 134, 290, 44}, this);
    auto* stats = button("ReviewStats", "复习统计", {316, 140, 80, 28}, this);
    connect(stats, &QPushButton::clicked, this, [this] {
        ReviewStatsWindow window(m_module, this);
        window.exec();
    });

    auto* fit = button("ReviewFit", "优化参数", {16, 190, 90, 28}, this);
    m_undo = button("ReviewUndo", "撤销优化", {114, 190, 90, 28}, this);
    auto* save = button("ReviewSave", "保存", {228, 190, 80, 28}, this);
    auto* close = button("ReviewClose", "关闭", {316, 190, 80, 28}, this);
    connect(fit, &QPushButton::clicked, this, &ReviewSettingsWindow::optimise);
    connect(m_undo, &QPushButton::clicked, this, &ReviewSettingsWindow::undo);
    connect(save, &QPushButton::clicked, this, &ReviewSettingsWindow::save);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    setFixedSize(412, 232);
    refresh();
    m_retention->setValue(m_tuning.facts().retention);
    m_interval->setValue(m_tuning.facts().maximumInterval);
}

void ReviewSettingsWindow::refresh() {
    const ReviewTuning::Facts f = m_tuning.facts();
    const QString text =
        QString("复习记录 %1 条。%2")
            .arg(f.reviews)
            .arg(f.fitted ? QString("参数按上次优化时的 %1 条记录拟合。").arg(f.reviewsAtFit)
                          : QString("参数为默认值。"));
    m_facts->setText(text);
    m_facts->setAccessibleName(text);
    m_undo->setEnabled(f.canUndo);
}

void ReviewSettingsWindow::optimise() {
    reportFit(fitWithProgress(m_tuning));
    refresh();
}

void ReviewSettingsWindow::undo() {
    const std::string error = m_tuning.undo();
    if (!error.empty())
        tessaro::ui::ShowMsgDlg("错误", QString::fromStdString(error), tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Error);
    else
        tessaro::ui::ShowMsgDlg("提示", "已恢复优化前的参数。", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Info);
    refresh();
}

void ReviewSettingsWindow::save() {
    m_retention->interpretText();
    m_interval->interpretText();
    const std::string error = m_tuning.saveRetention(m_retention->value(), m_interval->value());
    if (!error.empty())
        tessaro::ui::ShowMsgDlg("错误", QString::fromStdString(error), tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Error);
    refresh();
}

void offerReviewFit(store::DataModule& module) {
    ReviewTuning tuning(module);
    if (!tuning.fitDue())
        return;
    const int answer = tessaro::ui::ShowMsgDlg(
        "提示",
        QString("自上次优化以来又有了 %1 条复习记录。现在按您的记录优化复习参数吗？")
            .arg(ReviewTuning::kReviewsBetweenFits),
        tessaro::ui::MsgButtons::OkCancel, tessaro::ui::MsgPage::Info);
    if (answer == 1)
        reportFit(fitWithProgress(tuning));
}

} // namespace tessaro::planning::ui
