/*
 * Shows the kept exam papers from ExamRecords in a four-column grid beside three number panels for
 * papers taken, papers passed and the average score, with commands to review, delete, open
 * settings and close. The constructor only builds the widgets. Sizing and loading wait for the
 * first show event: applyLayout picks the compact or full size, then FormShow refreshes the
 * records and fills the panels and the grid. Every command runs inside guarded, and review and
 * delete both act on the grid's current row through currentIndex, so grid rows must keep the order
 * of m_records.rows().
 */
#include "RecordsWindow.h"

#include "ExamRun.h"
#include "planning/ui/ConfigWindow.h"
#include "question/ui/WindowCommands.h"
#include "ui/Accessibility.h"
#include "ui/AssetPictures.h"
#include "ui/ClickGuard.h"
#include "ui/CursorScope.h"
#include "ui/Labels.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaro::exam::ui {

namespace {

using question::ui::guarded;
using tessaro::ui::ShapeButton;

// Gives each figure panel the shared look, an accessible name that carries its value and one fixed
// size, so the three panels line up in their column whatever the layout stretch.
QLCDNumber* numberPanel(const char* name, const QString& accessible, QWidget* parent) {
    auto* panel = tessaro::ui::numberPanel(name, parent, 3);
    tessaro::ui::nameWithValue(*panel, accessible);
    panel->setFixedSize(72, 34);
    return panel;
}

// Both backgrounds start hidden and behind their siblings. applyLayout later stretches one over
// the whole dialog and shows it only if its picture loaded, so a missing asset leaves the gradient
// from build in view.
QLabel* background(const char* name, const std::filesystem::path& assetFolder, const char* picture,
                   QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(tessaro::ui::loadPicture(assetFolder, picture));
    label->setScaledContents(true);
    label->lower();
    label->hide();
    return label;
}

} // namespace

RecordsWindow::RecordsWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                             QWidget* parent)
    : QDialog(parent), m_module(module), m_context(context), m_records(module, context.paperKind) {
    setObjectName("TFrmCheck");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("查阅试卷");
    build();
}

// The slot is a member-function pointer, so one helper serves all four commands, and the caption
// also serves as the accessible name and tooltip. With tab-only focus, a mouse click does not take
// keyboard focus away from the grid.
QToolButton* RecordsWindow::speedButton(const char* name, const char* text,
                                        void (RecordsWindow::*slot)()) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(text));
    button->setAccessibleName(QString::fromUtf8(text));
    button->setToolTip(QString::fromUtf8(text));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(tessaro::ui::look::songti(15, true));
    button->setStyleSheet(
        "QToolButton { color: #1c2634; border: 1px solid transparent; border-radius: 5px; "
        "padding: 4px 14px; background: rgba(255,255,255,90); }"
        "QToolButton:hover { color: #2160aa; border-color: #5c98de; "
        "background: rgba(255,255,255,170); }"
        "QToolButton:focus { border-color: #2160aa; }");
    connect(button, &QToolButton::clicked, this,
            [this, slot] { guarded([&] { (this->*slot)(); }); });
    return button;
}

// Makes a hidden twin of a command, bound to the same slot as its visible button; autoDefault is
// off so it never becomes the button that Enter presses in the dialog.
ShapeButton* RecordsWindow::hiddenButton(const char* name, const char* text,
                                         void (RecordsWindow::*slot)()) {
    auto* button = new ShapeButton(QString::fromUtf8(text), this);
    button->setObjectName(name);
    button->setAccessibleName(QString::fromUtf8(text));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            [this, slot] { guarded([&] { (this->*slot)(); }); });
    button->hide();
    return button;
}

void RecordsWindow::build() {
    setStyleSheet("#TFrmCheck { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                  "stop:0 #c1d1e3, stop:1 #98b4d1); }");
    m_image1 = background("Image1", m_context.assetFolder, "pic/cjback800.png", this);
    m_image2 = background("Image2", m_context.assetFolder, "pic/cjback.png", this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 64, 16, 12);
    root->setSpacing(8);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(14);
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setAccessibleName("试卷列表");
    m_grid->setHorizontalHeaderLabels({"试卷名称", "类别", "成绩", "用时"});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, so the current row names exactly one paper for review and delete.
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setFont(tessaro::ui::look::songti(14));
    m_grid->setStyleSheet("QTableWidget { background: white; selection-background-color: #2160aa;"
                          " gridline-color: #c8d4e4; }");
    // A double-click anywhere in a row takes the same review path as the button, including its
    // canOpen check.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this] { guarded([&] { SpeedButton2Click(); }); });
    middle->addWidget(m_grid);
    // applyLayout gives the grid a fixed width, so stretch factor 1 hands all the remaining width
    // to the figures panel.
    middle->addWidget(buildFigures(), 1);
    root->addLayout(middle, 1);

    m_tip = new QLabel(this);
    m_tip->setObjectName("Lbtip");
    m_tip->setFont(tessaro::ui::look::songti(14, true));
    m_tip->setStyleSheet("color: #800000;");
    root->addWidget(m_tip);

    // Only the review twin is kept, because fillGrid enables or disables it with canOpen; the
    // other two stay as built.
    hiddenButton("epEfButton3", "设置", &RecordsWindow::SpeedButton1Click);
    m_openHidden = hiddenButton("epEfTrBtn1", "查阅", &RecordsWindow::SpeedButton2Click);
    hiddenButton("epEfTrBtn2", "关闭", &RecordsWindow::SpeedButton3Click);
}

QWidget* RecordsWindow::buildFigures() {
    auto* box = new QWidget(this);
    box->setObjectName("FigurePanel");
    box->setStyleSheet("#FigurePanel { background: rgba(255,255,255,110); border-radius: 6px; }");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* figures = new QGridLayout;
    figures->setVerticalSpacing(10);
    m_taken = numberPanel("epNumPanel1", "考试次数", box);
    m_passed = numberPanel("epNumPanel2", "及格次数", box);
    m_average = numberPanel("epNumPanel3", "平均成绩", box);
    const std::array<std::pair<const char*, QLCDNumber*>, 3> rows = {
        {{"考试次数", m_taken}, {"及格次数", m_passed}, {"平均成绩", m_average}}};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(rows[i].first, box);
        label->setFont(tessaro::ui::look::songti(15, true));
        figures->addWidget(label, i, 0);
        figures->addWidget(rows[i].second, i, 1);
    }
    layout->addLayout(figures);
    layout->addStretch(1);
    auto* commands = new QGridLayout;
    commands->setSpacing(8);
    commands->addWidget(speedButton("SpeedButton2", "查阅", &RecordsWindow::SpeedButton2Click), 0,
                        0);
    commands->addWidget(speedButton("SpeedButton4", "删除", &RecordsWindow::SpeedButton4Click), 0,
                        1);
    commands->addWidget(speedButton("SpeedButton1", "设置", &RecordsWindow::SpeedButton1Click), 1,
                        0);
    commands->addWidget(speedButton("SpeedButton3", "关闭", &RecordsWindow::SpeedButton3Click), 1,
                        1);
    layout->addLayout(commands);
    return box;
}

void RecordsWindow::applyLayout() {
    const bool compact = m_context.compact();
    QLabel* shown = compact ? m_image1 : m_image2;
    QLabel* other = compact ? m_image2 : m_image1;
    other->hide();
    setFixedSize(compact ? QSize(760, 479) : QSize(860, 560));
    shown->setGeometry(rect());
    shown->setVisible(!shown->pixmap().isNull());
    shown->lower();
    // Only the compact case changes the margins; the full layout keeps those set in build, which
    // is enough because this runs a single time.
    if (compact)
        layout()->setContentsMargins(12, 56, 12, 10);
    // The columns add up to 220+100+55+65 = 440 when compact and 290+118+66+74 = 548 otherwise,
    // the two totals used for the fixed grid width below, so change them together.
    m_grid->setColumnWidth(0, compact ? 220 : 290);
    m_grid->setColumnWidth(1, compact ? 100 : 118);
    m_grid->setColumnWidth(2, compact ? 55 : 66);
    m_grid->setColumnWidth(3, compact ? 65 : 74);
    // The grid is as wide as its columns and a scroll bar; the figures take the rest.
    m_grid->setFixedWidth((compact ? 440 : 548) + 2 * m_grid->frameWidth() +
                          m_grid->verticalScrollBar()->sizeHint().width());
    tessaro::ui::centreOnScreen(*this);
}

// m_laidOut limits layout and loading to the first show; later shows keep what is already in the
// grid.
void RecordsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_laidOut)
        return;
    m_laidOut = true;
    applyLayout();
    guarded([&] { FormShow(); });
}

// Holds the busy cursor for the whole load. The panels are reset to 0 first, then take the new
// figures, the tip and the grid rows from m_records after its refresh.
void RecordsWindow::FormShow() {
    const tessaro::ui::CursorScope busy;
    for (QLCDNumber* panel : {m_taken, m_passed, m_average})
        panel->display(0);
    m_records.refresh();
    m_tip->setText(QString::fromStdString(m_records.tip()));
    const RecordFigures& figures = m_records.figures();
    tessaro::ui::showCount(*m_taken, figures.taken);
    tessaro::ui::showCount(*m_passed, figures.passed);
    tessaro::ui::showCount(*m_average, figures.average);
    fillGrid();
}

// Rebuilds every cell from m_records.rows(): setItem replaces and deletes any earlier item, and a
// smaller row count drops leftover rows. The title comes straight from the row, while kind, score
// and time are text that m_records formats for the same index.
void RecordsWindow::fillGrid() {
    const auto& rows = m_records.rows();
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(rows[i].title)));
        m_grid->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(m_records.kindText(i))));
        auto* score = new QTableWidgetItem(QString::fromStdString(m_records.scoreText(i)));
        score->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(i, 2, score);
        m_grid->setItem(i, 3, new QTableWidgetItem(QString::fromStdString(m_records.timeText(i))));
    }
    // Selects the first row only when nothing is current, so an existing current row is left
    // alone; an empty list selects nothing.
    if (!rows.empty() && m_grid->currentRow() < 0)
        m_grid->setCurrentCell(0, 0);
    m_openHidden->setEnabled(m_records.canOpen());
}

// Returns -1 when no row is current or the row has no matching record, so callers only test for a
// negative index.
int RecordsWindow::currentIndex() const {
    const int row = m_grid->currentRow();
    return row >= 0 && row < static_cast<int>(m_records.rows().size()) ? row : -1;
}

void RecordsWindow::SpeedButton1Click() {
    planning::ui::openSettings(this, m_module, m_context);
}

// Does nothing without a current record or when canOpen is false. The record is copied, so
// ReviewPaper gets its own value even if the rows change meanwhile; a record without a kind is
// reviewed as the window's paper kind.
void RecordsWindow::SpeedButton2Click() {
    const int index = currentIndex();
    if (index < 0 || !m_records.canOpen())
        return;
    const store::PaperRecord record = m_records.rows()[index];
    ReviewPaper(this, m_module, m_context, record.kind.value_or(m_context.paperKind), record);
}

void RecordsWindow::SpeedButton3Click() {
    close();
}

void RecordsWindow::SpeedButton4Click() {
    const int index = currentIndex();
    if (index < 0)
        return;
    // Any answer but Ok, closing the box included, leaves the paper in place.
    const auto answer =
        tessaro::ui::systemMessage(this, QMessageBox::Question, "提示", "即将删除试卷，要继续么？",
                                   QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    m_records.remove(index);
    fillGrid();
}

} // namespace tessaro::exam::ui
