/*
 * Builds the chapter-practice dialog: a tree of syllabus rows fed by a ChapterNavigator through
 * ChapterRowsModel, counter panels, a recite-mode switch and a row of commands. Showing the dialog
 * refreshes the navigator and refills everything, and selecting a row moves the navigator's
 * current row. Each command reads that row to open a practice, entry, import, settings or guidance
 * window modally above the dialog. After a practice run only the remembered rows are refreshed
 * when possible. Handlers run through guarded, and two static hooks reach the practice and entry
 * windows before they run.
 */
#include "NavigatorWindow.h"

#include "ChapterRowsModel.h"
#include "PracticeWindow.h"
#include "authoring/ui/EntryWindow.h"
#include "import/ui/ImportWindow.h"
#include "planning/ui/ConfigWindow.h"
#include "question/ui/ExplanationWindow.h"
#include "question/ui/WindowCommands.h"
#include "store/DataModule.h"
#include "ui/Accessibility.h"
#include "ui/ClickGuard.h"
#include "ui/CursorScope.h"
#include "ui/Labels.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSizing.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace tessaro::practice::ui {

using namespace tessaro::question;
using namespace tessaro::question::ui;

namespace {

using tessaro::ui::CursorScope;
using tessaro::ui::numberPanel;
using tessaro::ui::ShapeButton;

QLabel* caption(const QString& text, QWidget* parent) {
    return tessaro::ui::captionLabel(text, parent, 15, true);
}

/// A counter's caption, read by screen readers as the name of its value.
QLabel* buddy(const QString& text, QWidget* value) {
    // The caption joins the value's own parent, so the value must already have one.
    QLabel* label = caption(text, value->parentWidget());
    label->setBuddy(value);
    tessaro::ui::nameWithValue(*value, text);
    return label;
}

std::function<void(PracticeWindow&)>& practiceHook() {
    // One hook for the whole program, shared by every navigator; setPracticeHook replaces it and
    // an empty one is skipped.
    static std::function<void(PracticeWindow&)> hook;
    return hook;
}

std::function<void(authoring::ui::EntryWindow&)>& entryHook() {
    static std::function<void(authoring::ui::EntryWindow&)> hook;
    return hook;
}

} // namespace

NavigatorWindow::NavigatorWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                                 QWidget* parent, int subject)
    : QDialog(parent), m_module(module), m_context(context), m_navigator(module),
      m_subject(subject) {
    setObjectName("TFrmkmmc");
    setWindowTitle("章节练习");
    build();
    tessaro::ui::allowMaximise(*this);
    tessaro::ui::ClickGuard::install(*this);
}

NavigatorWindow::~NavigatorWindow() = default;

void NavigatorWindow::setPracticeHook(std::function<void(PracticeWindow&)> hook) {
    practiceHook() = std::move(hook);
}

void NavigatorWindow::setEntryHook(std::function<void(authoring::ui::EntryWindow&)> hook) {
    entryHook() = std::move(hook);
}

void NavigatorWindow::build() {
    setStyleSheet("#TFrmkmmc { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                  "stop:0 #dbe6f2, stop:0.6 #b4c9e0, stop:1 #98b4d1); }");
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 12, 18, 14);
    root->setSpacing(10);
    m_title = new QLabel("章 节 练 习", this);
    m_title->setObjectName("Image11");
    m_title->setAccessibleName("章节练习");
    m_title->setFont(tessaro::ui::look::sans(30, true));
    m_title->setStyleSheet("color: #1a5296;");
    root->addWidget(m_title);

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    m_grid = new QTreeView(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setAccessibleName("章节目录");
    // The model holds a reference to the navigator member; parenting it to the grid ties its
    // lifetime to this dialog.
    m_rows = new ChapterRowsModel(m_navigator, m_grid);
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click starts practice instead of folding rows.
    m_grid->setExpandsOnDoubleClick(false);
    m_grid->setUniformRowHeights(true);
    m_grid->setIndentation(14);
    m_grid->setAlternatingRowColors(true);
    // The chapter names take the room a larger window gives; the counters keep their widths.
    m_grid->header()->setStretchLastSection(false);
    m_grid->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->header()->setMinimumSectionSize(40);
    // The filter turns Enter on the grid into a practice start; see eventFilter.
    m_grid->installEventFilter(this);
    m_grid->setStyleSheet("QTreeView { background: white; alternate-background-color: #eef3f9;"
                          "selection-background-color: #2160aa; }"
                          "QHeaderView::section { background: #2160aa; color: white; padding: 4px;"
                          "border: 0; border-right: 1px solid #5c98de; }");
    // Each current-row change, by mouse or keys, becomes selectRow with the syllabus row, -1 for
    // none.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { selectRow(ChapterRowsModel::rowOf(current)); });
    connect(m_grid, &QTreeView::doubleClicked, this,
            [this] { guarded([&] { startPractice(PracticeMode::GridNew, "练习新题"); }); });
    body->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    m_all = numberPanel("epNum_all", this);
    side->addWidget(buddy("总习题数", m_all));
    side->addWidget(m_all);
    m_ok = numberPanel("epNum_ok", this);
    side->addWidget(buddy("已做题道次", m_ok));
    side->addWidget(m_ok);
    m_err = numberPanel("epNum_Err", this);
    side->addWidget(buddy("做错题道次", m_err));
    side->addWidget(m_err);
    side->addSpacing(8);
    m_score = new QLabel("分数", this);
    m_score->setObjectName("Lb_fs");
    m_score->setFont(tessaro::ui::look::songti(26, true));
    m_score->setStyleSheet("color: #800000;");
    m_score->setAlignment(Qt::AlignCenter);
    side->addWidget(buddy("综合成绩", m_score));
    side->addWidget(m_score);
    side->addSpacing(8);
    m_guidance = new ShapeButton("解析指导", this);
    m_guidance->setObjectName("epEfButton4");
    m_guidance->setAccessibleName("解析指导");
    m_guidance->setAutoDefault(false);
    connect(m_guidance, &QPushButton::clicked, this,
            [this] { guarded([&] { epEfButton4Click(); }); });
    side->addWidget(m_guidance);
    side->addSpacing(8);
    m_recite = new QCheckBox("背题模式", this);
    m_recite->setObjectName("CheckRecite");
    m_recite->setAccessibleName("背题模式");
    m_recite->setAccessibleDescription("勾选后开始的练习标出答案、展开解析，不记录答题");
    m_recite->setToolTip(m_recite->accessibleDescription());
    m_recite->setFont(tessaro::ui::look::songti(15, true));
    // The box starts from the navigator's stored recite mode and writes each toggle back to it.
    guarded([&] { m_recite->setChecked(m_navigator.reciteMode()); });
    connect(m_recite, &QCheckBox::toggled, this,
            [this](bool on) { guarded([&] { m_navigator.setReciteMode(on); }); });
    side->addWidget(m_recite);
    side->addStretch(1);
    body->addLayout(side);
    root->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    struct Entry {
        const char* name;
        const char* caption;
        std::function<void()> run;
    };
    // Each entry gives an object name, caption and action; the loop below makes one button for
    // each, all sharing font, height and guarded click handling.
    const Entry entries[] = {
        {"SpeedButton1", "练习新题",
         [this] { startPractice(PracticeMode::NewQuestions, "练习新题"); }},
        {"SpeedButton2", "错题重做",
         [this] { startPractice(PracticeMode::WrongQuestions, "错题重做"); }},
        {"SpeedButton3", "习题重温", [this] { startPractice(PracticeMode::Review, "习题重温"); }},
        {"SpeedButton8", "收藏题目",
         [this] { startPractice(PracticeMode::Bookmarks, "收藏题目"); }},
        {"SpeedButton5", "试题录入", [this] { SpeedButton5Click(); }},
        {"SpeedButton7", "导入试题", [this] { importQuestions(); }},
        {"SpeedButton4", "设置", [this] { planning::ui::openSettings(this, m_module, m_context); }},
        {"SpeedButton6", "关闭", [this] { close(); }},
    };
    for (const Entry& entry : entries) {
        auto* button = new ShapeButton(QString::fromUtf8(entry.caption), this);
        button->setObjectName(entry.name);
        button->setAccessibleName(QString::fromUtf8(entry.caption));
        button->setAutoDefault(false);
        button->setMinimumHeight(36);
        button->setFont(tessaro::ui::look::songti(16, true));
        // The action is copied into the connection, since entries is a local array gone once build
        // returns.
        connect(button, &QPushButton::clicked, this, [run = entry.run] { guarded(run); });
        buttons->addWidget(button);
    }
    root->addLayout(buttons);
}

void NavigatorWindow::applyLayout() {
    const bool compact = m_context.compact();
    m_title->setVisible(!compact);
    QFont font = tessaro::ui::look::songti(compact ? 13 : 15);
    m_grid->setFont(font);
    m_grid->header()->setFont(tessaro::ui::look::songti(compact ? 11 : 13, true));
    // The row of commands fits the small layout's width with smaller captions.
    for (auto* button : findChildren<ShapeButton*>())
        if (button->objectName().startsWith("SpeedButton"))
            button->setFont(tessaro::ui::look::songti(compact ? 14 : 16, true));
    m_recite->setFont(tessaro::ui::look::songti(compact ? 13 : 15, true));
    m_grid->header()->setStyleSheet(compact ? "QHeaderView::section { padding: 2px 0px; }" : "");
    const QScreen* screen = this->screen();
    // A screen 800 pixels wide or less takes the compact column widths even in the full layout.
    const bool narrowScreen = screen && screen->geometry().width() <= 800;
    // The bookmark column takes its room from the names column.
    const int first = narrowScreen || compact ? 258 : 305;
    const int other = narrowScreen || compact ? 50 : 65;
    // Counters get fixed widths; with 258 and 50 the grid needs at least 258 + 6 × 50 = 558 pixels
    // plus scroll bar and frames, and with 305 and 65 it needs 695.
    for (int column = 1; column < 7; ++column)
        m_grid->setColumnWidth(column, other);
    // The names column stretches; never narrower than its design width.
    m_grid->setMinimumWidth(first + 6 * other + m_grid->verticalScrollBar()->sizeHint().width() +
                            2 * m_grid->frameWidth());
    m_rowHeight = compact ? 22 : 26;
    // The model receives the same font the grid uses, so bold names match its size.
    m_rows->setLook(m_rowHeight, font);
    // Design size and centring happen once per dialog, so later shows keep the learner's size and
    // place.
    if (!m_sized) {
        // The learner may enlarge or maximise the window; the listing grows with it.
        m_sized = true;
        tessaro::ui::sizeAtDesign(*this, compact ? QSize(761, 480) : QSize(935, 611));
        tessaro::ui::centreOnScreen(*this);
    }
}

void NavigatorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // While a practice window is open above, a show must not reload everything; ShowAgain
    // refreshes afterwards.
    if (!m_practising)
        guarded([this] { FormShow(); });
}

void NavigatorWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
}

void NavigatorWindow::FormShow() {
    CursorScope cursor;
    applyLayout();
    // The navigator reloads for the subject this dialog was opened on before the counters and tree
    // read it.
    m_navigator.refresh(m_subject);
    showTotals();
    fillGrid();
}

void NavigatorWindow::showTotals() {
    const NavigatorTotals& totals = m_navigator.totals();
    m_all->display(static_cast<int>(totals.questions));
    m_ok->display(static_cast<int>(totals.answers));
    m_err->display(static_cast<int>(totals.wrong));
    // The score text comes from the navigator itself, not from the totals' score field.
    m_score->setText(QString::fromStdString(m_navigator.scoreText()));
}

void NavigatorWindow::fillGrid() {
    {
        // Blocking the selection model keeps the reset and expansion from sending currentChanged,
        // which would move the navigator's current row through selectRow before it is restored
        // below.
        const QSignalBlocker block(m_grid->selectionModel());
        m_rows->reload();
        m_grid->expandAll();
    }
    // A current row of -1 leaves the tree without a selection.
    if (m_navigator.current() >= 0) {
        const QModelIndex current = m_rows->indexOfRow(m_navigator.current());
        m_grid->setCurrentIndex(current);
        m_grid->scrollTo(current, QAbstractItemView::PositionAtCenter);
        m_grid->setFocus(Qt::OtherFocusReason);
    }
    // The guidance button follows the restored row, since no selection signal reported it.
    m_guidance->setEnabled(m_navigator.currentHasGuidance());
}

void NavigatorWindow::showPractised() {
    CursorScope cursor;
    applyLayout();
    // Without a list of changed rows the whole tree is rebuilt; with one, only those rows repaint
    // and the selection stays.
    const std::optional<std::vector<int>> changed = m_navigator.refreshRemembered();
    showTotals();
    if (changed)
        m_rows->rowsChanged(*changed);
    else
        fillGrid();
}

bool NavigatorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on a row starts new practice, as a double-click does.
            guarded([&] { startPractice(PracticeMode::GridNew, "练习新题"); });
            // Returning true consumes the key, so neither the tree nor the dialog handles it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NavigatorWindow::selectRow(int row) {
    // setCurrent reports whether the new row has guidance, which enables or disables the button.
    guarded([&] { m_guidance->setEnabled(m_navigator.setCurrent(row)); });
}

void NavigatorWindow::startPractice(PracticeMode mode, const QString& caption) {
    const ChapterNavigator::Start start = m_navigator.startPractice(mode);
    // With no row chosen nothing happens; a subject or part row gets a request to pick a chapter.
    if (start == ChapterNavigator::Start::NoRow)
        return;
    if (start == ChapterNavigator::Start::NeedChapter) {
        tessaro::ui::systemMessage(this, QMessageBox::Information, "提示", "请选择具体章节目录！");
        return;
    }
    // From here on, ShowAgain's destructor runs on every way out, the empty-list return included:
    // it clears the flag and refreshes the dialog after the run.
    m_practising = true;
    struct ShowAgain {
        NavigatorWindow* window;
        ~ShowAgain() {
            window->m_practising = false;
            guarded([this] { window->showPractised(); });
        }
    } showAgain{this};
    std::unique_ptr<PracticeWindow> practice;
    {
        CursorScope cursor;
        practice = std::make_unique<PracticeWindow>(m_module, m_context, this);
        practice->setWindowTitle(caption);
        // An empty list drops the window and leads to the mode's notice instead of a run.
        if (!practice->LoadQuestionList(m_navigator.practiceList()))
            practice.reset();
        else
            practice->setHint(QString::fromStdString(m_navigator.currentHeading()));
        // Recite mode is read from the box at the start, so a later toggle only affects later
        // runs.
        if (practice && m_recite->isChecked())
            practice->setRecite(true);
    }
    if (!practice) {
        const EmptyListNotice notice = emptyListNotice(mode);
        tessaro::ui::ShowMsgDlg("提示", QString::fromStdString(notice.text),
                                tessaro::ui::MsgButtons::Ok, notice.page);
        return;
    }
    // The hook sees the fully loaded window just before it runs.
    if (practiceHook())
        practiceHook()(*practice);
    // The practice window covers the navigator. Hiding a dialog would end the modal loop the
    // menu opened it with, so it stays beneath and counts as not shown meanwhile.
    practice->exec();
}

void NavigatorWindow::SpeedButton5Click() {
    if (m_navigator.current() < 0)
        return;
    // Copied, since refresh below rebuilds the rows this would refer to.
    const ChapterRow chapter = m_navigator.rows()[m_navigator.current()];
    if (!isPractisableChapter(chapter.C1)) {
        tessaro::ui::systemMessage(this, QMessageBox::Information, "提示", "请选择具体章节目录！");
        return;
    }
    try {
        int saved = 0;
        {
            // The entry window gets a way to open settings bound to this dialog's module and
            // context.
            authoring::ui::EntryWindow::setSettingsOpener([this](QWidget& owner) {
                planning::ui::openSettings(&owner, m_module, m_context);
            });
            // The entry window lives in this scope, so it is destroyed before the navigator
            // reloads.
            authoring::ui::EntryWindow entry(m_module, m_context, chapter.C1, this);
            entry.setCaption(QString::fromStdString(chapter.C2));
            if (entryHook())
                entryHook()(entry);
            entry.exec();
            saved = entry.SavedCount();
        }
        // The question counter shows the figure displayed before the entry plus the questions
        // saved: 120 shown and 5 saved give 125.
        const int total = m_all->intValue() + saved;
        m_navigator.refresh();
        const auto& rows = m_navigator.rows();
        // The edited chapter becomes current again by its code; if several rows share it, the last
        // one wins.
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[i].C1 == chapter.C1)
                m_navigator.setCurrent(i);
        fillGrid();
        m_all->display(total);
    } catch (const std::exception&) {
        tessaro::ui::systemMessage(this, QMessageBox::Warning, "提示", "录入试题后出现异常!");
    }
}

void NavigatorWindow::importQuestions() {
    // The chapter the navigator stands on is offered first; the window also makes new ones.
    const int current = m_navigator.current();
    // A subject or part row, or no row, offers no chapter and passes an empty code.
    const std::string chapter = current >= 0 && isPractisableChapter(m_navigator.rows()[current].C1)
                                    ? m_navigator.rows()[current].C1
                                    : std::string();
    importing::ui::ImportWindow window(m_module, chapter, this);
    // The dialog reloads only when the import window was accepted and questions were actually
    // imported.
    if (window.exec() == QDialog::Accepted && window.importedCount() > 0)
        FormShow();
}

void NavigatorWindow::epEfButton4Click() {
    // Without a current row the button does nothing.
    if (m_navigator.current() < 0)
        return;
    // The guidance is fetched for the navigator's current row and shown bound in a modal window.
    const auto guidance = m_navigator.currentGuidance();
    ExplanationWindow window(this);
    window.setWindowTitle("解析指导");
    window.bind(guidance);
    window.exec();
}

} // namespace tessaro::practice::ui
