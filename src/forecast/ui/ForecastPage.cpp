#include "ForecastPage.h"

#include "forecast/ChapterPractice.h"
#include "forecast/ForecastTexts.h"
#include "ui/Look.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

namespace tessaro::forecast::ui {

namespace {

QLabel* figure(const char* name, int size, bool bold, const char* colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(tessaro::ui::look::songti(size, bold));
    label->setStyleSheet(QString("color: %1;").arg(colour));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QString fixed(double value, const char* format) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

/// Enter on the grid opens the current row, as a double-click does.
class EnterOpens : public QObject {
public:
    EnterOpens(QObject* parent, std::function<void()> open)
        : QObject(parent), m_open(std::move(open)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_open();
        return true;
    }

private:
    std::function<void()> m_open;
};

} // namespace

ForecastPage::ForecastPage(int kind, QWidget* parent) : QWidget(parent) {
    setObjectName(QString("TabSheet%1").arg(kind));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);
    m_score = figure("ScoreLabel", 22, true, "#8c3210", this);
    m_interval = figure("IntervalLabel", 15, false, "#1c2634", this);
    m_pass = figure("PassLabel", 15, true, "#2160aa", this);
    m_basis = figure("BasisLabel", 13, false, "#4a5566", this);
    for (QLabel* label : {m_score, m_interval, m_pass, m_basis})
        layout->addWidget(label);

    auto* heading = figure("ChapterHeading", 14, true, "#1c2634", this);
    heading->setText("最需加强的章节（按预计失分排列，回车或双击开始练习）：");
    layout->addWidget(heading);
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName("ChapterGrid");
    m_grid->setAccessibleName("最需加强的章节");
    m_grid->setHorizontalHeaderLabels({"章节", "预计失分", "估计正确率", "错题", "未做"});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setFont(tessaro::ui::look::songti(14));
    m_grid->setStyleSheet("QTableWidget { background: white; selection-background-color: #2160aa;"
                          " gridline-color: #c8d4e4; }");
    heading->setBuddy(m_grid);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { openCurrent(); });
    m_grid->installEventFilter(new EnterOpens(m_grid, [this] { openCurrent(); }));
    layout->addWidget(m_grid, 1);

    m_practise = new QToolButton(this);
    m_practise->setObjectName("PractiseButton");
    m_practise->setText("练习本章");
    m_practise->setAccessibleName("练习本章");
    m_practise->setFocusPolicy(Qt::TabFocus);
    m_practise->setFont(tessaro::ui::look::songti(15, true));
    m_practise->setStyleSheet(
        "QToolButton { color: #1c2634; border: 1px solid #9fb6d3; border-radius: 5px; "
        "padding: 4px 14px; background: rgba(255,255,255,150); }"
        "QToolButton:hover, QToolButton:focus { color: #2160aa; border-color: #2160aa; }");
    connect(m_practise, &QToolButton::clicked, this, [this] { openCurrent(); });
    layout->addWidget(m_practise, 0, Qt::AlignRight);
}

void ForecastPage::display(const KindForecast& forecast) {
    m_forecast = forecast;
    const bool enough = forecast.enoughHistory;
    m_score->setText(
        QString::fromStdString(enough ? texts::score(forecast) : texts::tooLittleHistory()));
    m_interval->setText(enough ? QString::fromStdString(texts::interval(forecast)) : QString());
    m_pass->setText(enough ? QString::fromStdString(texts::pass(forecast)) : QString());
    m_basis->setText(QString::fromStdString(texts::basis(forecast)));
    m_interval->setVisible(enough);
    m_pass->setVisible(enough);
    setAccessibleDescription(
        QStringList{m_score->text(), m_interval->text(), m_pass->text()}.join(" "));

    const int rows = std::min<int>(kRowsShown, static_cast<int>(forecast.weakChapters.size()));
    m_grid->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const WeakChapter& chapter = forecast.weakChapters[i];
        const QString name = QString::fromStdString(chapter.code + " " + chapter.name).trimmed();
        const QStringList cells = {
            name, fixed(chapter.expectedLoss, "%.1f"), fixed(chapter.accuracy * 100, "%.0f%%"),
            QString::number(chapter.onWrongList), QString::number(chapter.unanswered)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i, c, item);
        }
        m_grid->item(i, 0)->setToolTip(QString::fromStdString(practiceFor(chapter).caption) + "：" +
                                       name);
    }
    if (rows > 0)
        m_grid->setCurrentCell(0, 0);
    m_practise->setEnabled(rows > 0);
}

void ForecastPage::openCurrent() {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= static_cast<int>(m_forecast.weakChapters.size()) || !openChapter)
        return;
    openChapter(m_forecast.weakChapters[row]);
}

} // namespace tessaro::forecast::ui
