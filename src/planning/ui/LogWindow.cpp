#include "LogWindow.h"

#include "ConfigWindow.h"
#include "planning/LogSummary.h"
#include "store/DataModule.h"
#include "store/StudyLogStore.h"
#include "ui/Accessibility.h"
#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

namespace tessaro::planning::ui {

namespace {

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

LogWindow::LogWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                     QWidget* parent)
    : QDialog(parent), m_module(module), m_context(context) {
    setObjectName("TFrmRz");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("日志");
    build();
    FormCreate();
}

void LogWindow::build() {
    setFont(tessaro::ui::look::songti(14));
    m_grid = new QTableWidget(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setAccessibleName("学习日志");
    m_grid->setColumnCount(7);
    m_grid->setHorizontalHeaderLabels(
        {"日期", "做过题数", "做错题数", "做过道次", "做错道次", "总用时", "平均成绩"});
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setAlternatingRowColors(true);
    m_grid->setStyleSheet("QTableWidget { background: white; alternate-background-color: #eef3f9;"
                          "selection-background-color: #2160aa; gridline-color: #c9d6e6; }"
                          "QHeaderView::section { background: #2160aa; color: white; padding: 3px;"
                          "border: 0; border-right: 1px solid #5c98de; }");

    const char* captionNames[] = {"Label1", "Label2", "Label3"};
    const char* captions[] = {"已做习题", "做错习题", "综合成绩"};
    const char* totalNames[] = {"epLabel2", "epLabel3", "epLabel4"};
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = new QLabel(captions[i], this);
        m_captions[i]->setObjectName(captionNames[i]);
        m_captions[i]->setFont(tessaro::ui::look::songti(14, true));
        m_captions[i]->setAlignment(Qt::AlignCenter);
        m_totals[i] = new QLabel("0", this);
        m_totals[i]->setObjectName(totalNames[i]);
        tessaro::ui::nameWithValue(*m_totals[i], captions[i]);
        m_totals[i]->setFont(tessaro::ui::look::sans(24, true));
        m_totals[i]->setStyleSheet("color: rgb(128, 0, 0);");
        m_totals[i]->setAlignment(Qt::AlignCenter);
    }
    for (int i = 0; i < 2; ++i) {
        m_units[i] = new QLabel("（道次）", m_captions[i]->parentWidget());
        m_units[i]->setFont(tessaro::ui::look::songti(12));
        m_units[i]->setAlignment(Qt::AlignCenter);
    }

    auto button = [this](const char* name, const QString& caption) {
        auto* pushButton = new tessaro::ui::ShapeButton(caption, this);
        pushButton->setObjectName(name);
        pushButton->setAccessibleName(caption);
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    m_settings = button("SpeedButton1", "设置");
    m_close = button("SpeedButton3", "关闭");
    m_spare = button("SpeedButton2", "关闭");
    m_spare->setEnabled(false);
    m_spare->hide();
    connect(m_settings, &QPushButton::clicked, this,
            [this] { openSettings(this, m_module, m_context); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_spare, &QPushButton::clicked, this, &QDialog::close);
    setTabOrder(m_grid, m_settings);
    setTabOrder(m_settings, m_close);
}

void LogWindow::FormCreate() {
    try {
        store::StudyLogStore log(m_module);
        const LogSummary summary = summarize(log.totals());
        m_totals[0]->setText(QString::fromStdString(summary.answers));
        m_totals[1]->setText(QString::fromStdString(summary.wrongAnswers));
        m_totals[2]->setText(QString::fromStdString(summary.rate));
        fillGrid();
    } catch (const std::exception& error) {
        tessaro::ui::ShowFailure("study log", error);
    }
}

void LogWindow::fillGrid() {
    const auto days = store::StudyLogStore(m_module).daysNewestFirst();
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(static_cast<int>(days.size()));
    const auto right = Qt::AlignRight;
    for (int r = 0; r < static_cast<int>(days.size()); ++r) {
        const store::StudyLogStore::LogDay& day = days[r];
        m_grid->setItem(r, 0, cell(QString::fromStdString(day.day.substr(0, 10)), Qt::AlignLeft));
        const int counts[] = {day.questions, day.wrongQuestions, day.answers, day.wrongAnswers};
        for (int c = 0; c < 4; ++c)
            m_grid->setItem(r, c + 1, cell(QString::number(counts[c]), right));
        m_grid->setItem(r, 5, cell(QString::fromStdString(day.studyTime.value_or("")), right));
        m_grid->setItem(r, 6, cell(QString::fromStdString(day.rate), right));
    }
    m_grid->setUpdatesEnabled(true);
}

void LogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    applyLayout();
    tessaro::ui::centreOnScreen(*this);
}

void LogWindow::applyLayout() {
    const bool compact = m_context.compact();
    setFixedSize(compact ? QSize(761, 480) : QSize(934, 611));
    if (compact) {
        m_grid->setGeometry(17, 41, 629, 374);
        const int widths[] = {198, 60, 60, 60, 60, 80, 71};
        for (int c = 0; c < 7; ++c)
            m_grid->setColumnWidth(c, widths[c]);
        const QPoint captions[] = {{666, 117}, {667, 203}, {667, 286}};
        const QPoint totals[] = {{650, 155}, {650, 238}, {650, 306}};
        for (int i = 0; i < 3; ++i) {
            m_captions[i]->setGeometry(QRect(captions[i], QSize(64, 18)));
            m_totals[i]->setGeometry(QRect(totals[i] + QPoint(0, i < 2 ? 4 : 0), QSize(95, 34)));
        }
        m_settings->setGeometry(476, 425, 72, 28);
        m_close->setGeometry(552, 425, 68, 28);
    } else {
        m_grid->setGeometry(20, 53, 773, 474);
        m_grid->setColumnWidth(0, 252);
        for (int c = 1; c < 7; ++c)
            m_grid->setColumnWidth(c, 80);
        const int captionTops[] = {157, 243, 326};
        const int totalTops[] = {195, 276, 346};
        for (int i = 0; i < 3; ++i) {
            m_captions[i]->setGeometry(822, captionTops[i], 70, 18);
            m_totals[i]->setGeometry(812, totalTops[i] + (i < 2 ? 4 : 0), 95, 34);
        }
        m_settings->setGeometry(585, 541, 85, 36);
        m_close->setGeometry(676, 541, 85, 36);
    }
    for (int i = 0; i < 2; ++i)
        m_units[i]->setGeometry(m_captions[i]->x() - 10, m_captions[i]->y() + 17,
                                m_captions[i]->width() + 20, 16);
    m_grid->verticalHeader()->setDefaultSectionSize(compact ? 22 : 26);
}

void LogWindow::paintEvent(QPaintEvent*) {
    // The background picture: a framed panel behind the grid and a column for the totals.
    QPainter painter(this);
    painter.fillRect(rect(), tessaro::ui::look::fill(QColor(193, 209, 227)));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect grid = m_grid->geometry().adjusted(-6, -26, 6, 6);
    painter.setPen(QPen(tessaro::ui::look::fill(QColor(109, 141, 179)), 1));
    painter.setBrush(tessaro::ui::look::fill(QColor(214, 226, 240)));
    painter.drawRoundedRect(grid, 8, 8);
    painter.setPen(tessaro::ui::look::fg(QColor(26, 82, 150)));
    painter.setFont(tessaro::ui::look::sans(16, true));
    painter.drawText(grid.adjusted(10, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, "学 习 日 志");
    const QRect column(grid.right() + 10, grid.top(), width() - grid.right() - 18, grid.height());
    painter.setPen(QPen(tessaro::ui::look::fill(QColor(109, 141, 179)), 1));
    painter.setBrush(tessaro::ui::look::fill(QColor(232, 239, 248)));
    painter.drawRoundedRect(column, 8, 8);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tessaro::planning::ui
