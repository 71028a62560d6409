#include "ReviewStatsWindow.h"

#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>

namespace tessaro::planning::ui {

namespace {

QLabel* label(const char* name, const QString& text, QRect at, QWidget* parent) {
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(name);
    widget->setGeometry(at);
    widget->setAccessibleName(text);
    return widget;
}

} // namespace

ReviewStatsWindow::ReviewStatsWindow(store::DataModule& module, QWidget* parent)
    : QDialog(parent), m_statistics(module) {
    setObjectName("TFrmReviewStats");
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("复习统计");
    setFont(tessaro::ui::look::songti(14));
    setStyleSheet("#TFrmReviewStats { background: rgb(193, 209, 227); }");

    label("RetentionCaption", "真实记忆率（已学会的题复习时答对的比例）", {12, 10, 380, 22}, this);
    m_period = new QComboBox(this);
    m_period->setObjectName("RetentionPeriod");
    m_period->setAccessibleName("统计周期");
    m_period->addItems({"按日", "按周", "按月"});
    m_period->setGeometry(12, 36, 90, 24);
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName("RetentionTable");
    m_table->setAccessibleName("真实记忆率");
    m_table->setHorizontalHeaderLabels({"时间", "复习", "答对", "记忆率"});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setGeometry(12, 66, 360, 380);
    connect(m_period, &QComboBox::currentIndexChanged, this, &ReviewStatsWindow::showRetention);

    const auto due = m_statistics.dueAhead(30);
    auto* set = new QBarSet("到期题数");
    QStringList days;
    int total = 0, most = 0;
    for (const auto& d : due) {
        *set << d.questions;
        days << QString::fromStdString(d.day.substr(5));
        total += d.questions;
        most = std::max(most, d.questions);
    }
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle("未来 30 天每日到期题数");
    chart->legend()->hide();
    auto* x = new QBarCategoryAxis;
    x->append(days);
    x->setLabelsAngle(-90);
    auto* y = new QValueAxis;
    y->setRange(0, std::max(1, most));
    y->setLabelFormat("%d");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    auto* view = new QChartView(chart, this);
    view->setObjectName("DueChart");
    view->setAccessibleName("未来 30 天每日到期题数");
    view->setGeometry(384, 10, 420, 360);
    m_dueTotal = label("DueTotal",
                       QString("未来 30 天共到期 %1 题（今天 %2 题）")
                           .arg(total)
                           .arg(due.empty() ? 0 : due.front().questions),
                       {384, 376, 420, 22}, this);
    m_knowledge = label("Knowledge",
                        QString("估计掌握：约 %1 题（各题今天能答对的把握之和）")
                            .arg(m_statistics.estimatedKnowledge(), 0, 'f', 1),
                        {384, 402, 420, 22}, this);

    auto* close = new tessaro::ui::ShapeButton("关闭", this);
    close->setObjectName("ReviewStatsClose");
    close->setAccessibleName("关闭");
    close->setAutoDefault(false);
    close->setGeometry(724, 428, 80, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    setFixedSize(816, 466);
    showRetention(0);
}

void ReviewStatsWindow::showRetention(int periodIndex) {
    const auto period = periodIndex == 2   ? ReviewStatistics::Period::Month
                        : periodIndex == 1 ? ReviewStatistics::Period::Week
                                           : ReviewStatistics::Period::Day;
    const auto rows = m_statistics.trueRetention(period, periodIndex == 0 ? 30 : 12);
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& r = rows[static_cast<std::size_t>(rows.size()) - 1 - i]; // newest first
        const QString share =
            r.reviews ? QString("%1%").arg(r.share() * 100, 0, 'f', 1) : QString("—");
        const QStringList cells{QString::fromStdString(r.period), QString::number(r.reviews),
                                QString::number(r.right), share};
        for (int c = 0; c < 4; ++c)
            m_table->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

} // namespace tessaro::planning::ui
