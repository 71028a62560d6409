/*
 * Builds and runs the frameless exam window around an ExamSession: the window only displays what
 * the session reports and sends the learner's clicks and keys back to it. Showing the window
 * starts the session and fills every label, grid button and command from it, and the refresh
 * methods are called again after each action. While a paper is answered, a one-second timer
 * advances the clock, and running out of time marks the paper. Handing in, closing, Escape and the
 * time limit all end in handleOutcome, which either turns the same window into the review, resumes
 * answering, or closes it through finishWindow.
 */
#include "ExamWindow.h"

#include "RunPanel.h"
#include "StudyTips.h"
#include "export/ui/ExportPaperCommand.h"
#include "planning/DisplaySettings.h"
#include "planning/ui/ConfigWindow.h"
#include "points/ui/RelatedPointsWindow.h"
#include "question/ui/CommandButton.h"
#include "question/ui/QuestionKeys.h"
#include "question/ui/QuestionView.h"
#include "question/ui/QuestionZoom.h"
#include "question/ui/WindowCommands.h"
#include "ui/Accessibility.h"
#include "ui/AssetPictures.h"
#include "ui/ClickGuard.h"
#include "ui/Labels.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSizing.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaro::exam::ui {

namespace {

using question::ui::commandButton;
using question::ui::guarded;
using tessaro::ui::ShapeButton;

// refreshGrid picks a face by the integer value of a GridFace, while the constructor fills the
// face arrays by position in this list, so the list has to keep the enum's order.
constexpr std::array<GridFace, 4> kFaces = {GridFace::NotAnswered, GridFace::Answered,
                                            GridFace::Right, GridFace::Wrong};

/// What a question button's face says, in words, for screen readers.
QString gridWords(GridFace face) {
    // Any face that is not listed, NotAnswered included, falls through to "未做".
    switch (face) {
    case GridFace::Answered:
        return "已答";
    case GridFace::Right:
        return "做对";
    case GridFace::Wrong:
        return "做错";
    case GridFace::NotAnswered:
        break;
    }
    return "未做";
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* caption(const QString& text, QWidget* parent) {
    return tessaro::ui::captionLabel(text, parent);
}

} // namespace

ExamWindow::ExamWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                       int paperKind, QWidget* parent)
    : QDialog(parent), m_module(module), m_context(context), m_paperKind(paperKind),
      m_session(module, paperKind) {
    setObjectName("TFrmExam");
    setWindowFlag(Qt::FramelessWindowHint);
    QStringList files;
    for (const char* file : gridPictures())
        files << file;
    // The pictures come back in the order of the names asked for, so index i pairs each file name
    // with its picture.
    const auto pictures = tessaro::ui::requirePictures(context.assetFolder, files);
    QHash<QString, QPixmap> byName;
    for (int i = 0; i < files.size(); ++i)
        byName.insert(files[i], pictures[i]);
    for (int i = 0; i < static_cast<int>(kFaces.size()); ++i) {
        // QHash::value gives an empty pixmap when a name is missing, so such a face draws blank.
        m_upFaces[i] = byName.value(upPicture(kFaces[i]));
        m_downFaces[i] = byName.value(downPicture(kFaces[i]));
    }
    // The session reports its notices through this callback rather than through widgets of its
    // own.
    m_session.notify = question::ui::showNotice;
    build();
    // The zoom is made after build() because it needs the question view that build() creates.
    m_zoom = std::make_unique<question::ui::QuestionZoom>(*this, *m_view, m_module);
    question::ui::addStepShortcuts(*this, [this](int steps) { step(steps); });
    auto* markKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    // The shortcut calls toggleBookmark directly, so toggleBookmark checks by itself whether the
    // bookmark button is enabled.
    connect(markKey, &QShortcut::activated, this, [this] { guarded([&] { toggleBookmark(); }); });
    // The window grows from its corner; the click that opened it does not reach it.
    setSizeGripEnabled(true);
    tessaro::ui::ClickGuard::install(*this);
}

ExamWindow::~ExamWindow() = default;

void ExamWindow::build() {
    setStyleSheet(tessaro::ui::questionWindowStyle("TFrmExam", "border: 1px solid #2160aa;"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->setSpacing(6);
    root->addWidget(buildHeader());

    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    m_view = new question::ui::QuestionView(this);
    // The view reads the question, answers and page state from the session's run, so both always
    // show the same question.
    m_view->setSource(&m_session.run());
    // The speed is read anew each time the view asks for it, so a change made in the settings
    // window applies at once.
    m_view->setReadingRate([this] { return planning::DisplaySettings(m_module).engineSpeed(); });
    // Each edit is pushed into the session straight away; the navigation and hand-in paths also
    // sync before they act.
    connect(m_view, &question::ui::QuestionView::answerEdited, this, [this] { syncAnswer(); });
    left->addWidget(m_view, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(caption("第", this));
    m_number = tessaro::ui::valueLabel("Label5", this);
    status->addWidget(m_number);
    status->addWidget(caption("题", this));
    status->addSpacing(12);
    m_typeCaption = new QLabel(this);
    m_typeCaption->setObjectName("Label7");
    m_typeCaption->setFont(tessaro::ui::look::songti(14, true));
    status->addWidget(m_typeCaption);
    status->addSpacing(12);
    m_status = new QLabel(this);
    m_status->setObjectName("Label1");
    m_status->setFont(tessaro::ui::look::songti(14, true));
    m_status->setStyleSheet("color: #a80000;");
    status->addWidget(m_status);
    status->addSpacing(12);
    m_markLabel = question::ui::bookmarkMark(this);
    status->addWidget(m_markLabel);
    status->addStretch(1);
    // Bookmarking stays with the question it marks, off the crowded row of commands.
    m_mark = commandButton(*this, "epEfTrBtnMark", "收藏", &ExamWindow::toggleBookmark);
    m_mark->setToolTip("收藏本题或取消收藏（Ctrl+D）");
    status->addWidget(m_mark);
    // The id of the question on screen, kept out of sight for the windows opened from here.
    m_questionId = new QLabel(this);
    m_questionId->setObjectName("DBText1");
    m_questionId->hide();
    left->addLayout(status);
    middle->addLayout(left, 1);
    middle->addWidget(buildBoard());
    root->addLayout(middle, 1);
    root->addWidget(buildCommands());
    buildOverlay();
    // Tab in reading order: the board at the top right, its grid, then the commands below.
    std::vector<QWidget*> order = {m_settings, m_desktop, m_pause};
    // The grid buttons take no focus, but they are chained here so that the tab order stays in
    // reading order.
    order.insert(order.end(), m_grid.begin(), m_grid.end());
    for (QWidget* button :
         std::initializer_list<QWidget*>{m_previous, m_next, m_handIn, m_explanation, m_note,
                                         m_answer, m_points, m_document, m_void, m_close})
        order.push_back(button);
    tessaro::ui::chainTabOrder(order);

    // The clock is made here but is not started; FormShow starts it only for a paper being
    // answered.
    m_tick = new QTimer(this);
    m_tick->setObjectName("KZTimeCounter1");
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, [this] { guarded([&] { KZTimeCounter1Tick(); }); });
}

QWidget* ExamWindow::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName("TitleStrip");
    header->setStyleSheet("#TitleStrip { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                          "stop:0 #1d4f8f, stop:1 #5c98de); border-radius: 4px; }");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 3, 10, 3);
    m_caption = new QLabel(header);
    m_caption->setObjectName("Caption");
    m_caption->setFont(tessaro::ui::look::sans(15, true));
    m_caption->setStyleSheet("color: white;");
    row->addWidget(m_caption);
    row->addSpacing(16);
    m_title = new QLabel(header);
    m_title->setObjectName("epLabel2");
    tessaro::ui::nameWithValue(*m_title, "试卷名称");
    m_title->setFont(tessaro::ui::look::songti(17, true));
    m_title->setStyleSheet("color: #fff6d5;");
    row->addWidget(m_title, 1, Qt::AlignCenter);
    return header;
}

QWidget* ExamWindow::buildBoard() {
    m_board = new QGroupBox("提示板", this);
    m_board->setObjectName("GroupBox1");
    m_board->setAccessibleName("提示板");
    m_board->setFont(tessaro::ui::look::songti(13, true));
    auto* layout = new QVBoxLayout(m_board);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);

    // Page 0 serves answering and page 1 serves reviewing; refresh picks the page by the paper's
    // mode.
    m_timeBook = new QStackedWidget(m_board);
    m_timeBook->setObjectName("Notebook_Time");
    auto* answering = new QWidget;
    answering->setObjectName("PageAnswering");
    answering->setAccessibleName("答卷时");
    auto* answeringRow = new QHBoxLayout(answering);
    answeringRow->setContentsMargins(0, 0, 0, 0);
    answeringRow->addWidget(caption("用时：", answering));
    m_time1 = tessaro::ui::clockLabel("epLb_time1", "用时", answering);
    answeringRow->addWidget(m_time1, 1);
    m_timeBook->addWidget(answering);
    auto* reviewing = new QWidget;
    reviewing->setObjectName("PageReviewing");
    reviewing->setAccessibleName("查卷时");
    auto* reviewingGrid = new QGridLayout(reviewing);
    reviewingGrid->setContentsMargins(0, 0, 0, 0);
    reviewingGrid->setVerticalSpacing(2);
    reviewingGrid->addWidget(caption("用时：", reviewing), 0, 0);
    m_time2 = tessaro::ui::clockLabel("epLb_time2", "用时", reviewing);
    reviewingGrid->addWidget(m_time2, 0, 1);
    m_scoreLabel = new QLabel(reviewing);
    m_scoreLabel->setObjectName("Lb_zfs");
    tessaro::ui::nameWithValue(*m_scoreLabel, "得分");
    m_scoreLabel->setAlignment(Qt::AlignCenter);
    m_scoreLabel->setFont(tessaro::ui::look::songti(17, true));
    m_scoreLabel->setStyleSheet("color: #b00000;");
    reviewingGrid->addWidget(m_scoreLabel, 1, 0, 1, 2);
    m_passNotice = new QLabel(reviewing);
    m_passNotice->setObjectName("Lb_pass");
    m_passNotice->setWordWrap(true);
    m_passNotice->setAlignment(Qt::AlignCenter);
    m_passNotice->setStyleSheet("color: #b00000;");
    // Stays hidden until refresh finds a reviewed paper below the pass mark.
    m_passNotice->hide();
    reviewingGrid->addWidget(m_passNotice, 2, 0, 1, 2);
    m_timeBook->addWidget(reviewing);
    layout->addWidget(m_timeBook);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    m_settings = commandButton(*this, "epEfTrBtn8", "设置", &ExamWindow::epEfTrBtn8Click);
    m_desktop = commandButton(*this, "epEfTrBtn11", "桌面", &ExamWindow::epEfTrBtn11Click);
    m_pause = commandButton(*this, "epEfTrBtn13", "暂停考试", &ExamWindow::epEfTrBtn13Click);
    tools->addWidget(m_settings);
    tools->addWidget(m_desktop);
    tools->addWidget(m_pause, 1);
    layout->addLayout(tools);
    layout->addWidget(buildGrid(), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return m_board;
}

QWidget* ExamWindow::buildGrid() {
    // Sixteen rows of five show an 80-question paper whole; a longer paper scrolls.
    m_gridScroll = new QScrollArea(m_board);
    m_gridScroll->setObjectName("fcBG_thScroll");
    m_gridScroll->setAccessibleName("题目指示板");
    m_gridScroll->setFrameShape(QFrame::NoFrame);
    m_gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_gridScroll->setFocusPolicy(Qt::NoFocus);
    m_gridBox = new QWidget;
    m_gridBox->setObjectName("fcBG_th");
    m_gridBox->setAccessibleName("题目指示板");
    auto* grid = new QGridLayout(m_gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    m_gridScroll->setWidget(m_gridBox);
    // The grid box keeps its own size and is re-measured with adjustSize whenever buttons are
    // added, so a long paper scrolls instead of squeezing the buttons.
    m_gridScroll->setWidgetResizable(false);
    ensureGridButtons(ExamSession::kGridSize);
    return m_gridScroll;
}

void ExamWindow::ensureGridButtons(int count) {
    auto* grid = static_cast<QGridLayout*>(m_gridBox->layout());
    const int before = static_cast<int>(m_grid.size());
    // Buttons are only ever added. When a paper is shorter than the grid, refreshGrid disables the
    // spare buttons. Each button sits at row i / 5 and column i % 5, so index 7 lands at row 1,
    // column 2 and shows "8".
    for (int i = before; i < count; ++i) {
        auto* button = new ShapeButton(m_gridBox);
        button->setText(QString::number(i + 1));
        button->setAccessibleName(QString::number(i + 1));
        button->setObjectName(QString("fcBG_th%1").arg(i + 1));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFaces(m_upFaces[0], m_downFaces[0]);
        connect(button, &QAbstractButton::clicked, this,
                [this, i] { guarded([&] { selectQuestion(i + 1); }); });
        // Buttons made before the first layout are sized by applyLayout; buttons added afterwards
        // have to be sized here.
        if (m_laidOut)
            sizeGridButton(*button);
        m_grid.push_back(button);
        grid->addWidget(button, i / kGridColumns, i % kGridColumns);
    }
    if (count > before)
        m_gridBox->adjustSize();
}

void ExamWindow::sizeGridButton(ShapeButton& button) const {
    const bool compact = m_context.compact();
    button.setFixedSize(compact ? QSize(32, 18) : QSize(40, 22));
    button.setFont(tessaro::ui::look::songti(compact ? 11 : 13, true));
}

QWidget* ExamWindow::buildCommands() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_previous = commandButton(*this, "epEfTrBtn1", "上一题", &ExamWindow::epEfTrBtn1Click);
    m_next = commandButton(*this, "epEfTrBtn2", "下一题", &ExamWindow::epEfTrBtn2Click);
    m_handIn = commandButton(*this, "epEfTrBtn3", "交卷", &ExamWindow::epEfTrBtn3Click);
    m_explanation = commandButton(*this, "epEfTrBtn4", "解析", &ExamWindow::epEfTrBtn4Click);
    m_note = commandButton(*this, "epEfTrBtn5", "笔记", &ExamWindow::epEfTrBtn5Click);
    m_answer = commandButton(*this, "epEfTrBtn6", "答案", &ExamWindow::epEfTrBtn6Click);
    m_points = commandButton(*this, "epEfTrBtn9", "考点", &ExamWindow::epEfTrBtn9Click);
    m_document = commandButton(*this, "epEfTrBtn10", "生成文档", &ExamWindow::epEfTrBtn10Click);
    m_void = commandButton(*this, "epEfTrBtn12", ExamSession::kVoidCaption,
                           &ExamWindow::epEfTrBtn12Click);
    // "关闭" shares the hand-in handler: while answering it hands the paper in.
    m_close = commandButton(*this, "epEfTrBtn7", "关闭", &ExamWindow::epEfTrBtn3Click);
    for (ShapeButton* button : {m_previous, m_next, m_handIn, m_explanation, m_note, m_answer,
                                m_points, m_document, m_void})
        row->addWidget(button);
    row->addStretch(1);
    row->addWidget(m_close);
    // The buttons whose enabled state and captions follow the session's run; "交卷", "关闭" and "生成文档"
    // are set apart in refreshCommands.
    m_bar = {m_previous, m_next, m_answer, m_explanation, m_note,
             m_points,   m_void, m_mark,   m_markLabel};
    return bar;
}

QWidget* ExamWindow::buildOverlay() {
    m_overlay = new QWidget(this);
    m_overlay->setObjectName("suiPanel1");
    m_overlay->setAccessibleName("考试已暂停");
    m_overlay->setStyleSheet("#suiPanel1 { border: 2px solid #2160aa; }");
    auto* layout = new QVBoxLayout(m_overlay);
    layout->setContentsMargins(2, 2, 2, 2);
    m_runPanel = new RunPanel(m_overlay);
    m_runPanel->setObjectName("epRunPanel1");
    m_runPanel->setAccessibleName("学习提示");
    m_runPanel->setLines(studyTips());
    layout->addWidget(m_runPanel);
    // Stays hidden until the exam is paused; showPauseOverlay places it over the question.
    m_overlay->hide();
    return m_overlay;
}

// Runs once, on the first show, when the context says whether the compact size is used.
void ExamWindow::applyLayout() {
    const bool compact = m_context.compact();
    m_view->setCompact(compact);
    m_zoom->apply();
    const QSize face = compact ? QSize(32, 18) : QSize(40, 22);
    for (ShapeButton* button : m_grid)
        sizeGridButton(*button);
    const int spacing = compact ? 1 : 2;
    if (auto* grid = qobject_cast<QGridLayout*>(m_gridBox->layout()))
        grid->setSpacing(spacing);
    m_gridBox->adjustSize();
    const int rows = ExamSession::kGridSize / kGridColumns;
    const int scrollBar = m_gridScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With 40 by 22 faces and a spacing of 2, five columns take 5·40 + 4·2 = 208 pixels; the
    // scroll area adds the width of a scroll bar and 2 more.
    const int gridWidth = kGridColumns * face.width() + (kGridColumns - 1) * spacing;
    m_gridScroll->setFixedSize(gridWidth + scrollBar + 2,
                               rows * face.height() + (rows - 1) * spacing);
    for (auto* button : findChildren<ShapeButton*>()) {
        // Only the grid buttons carry faces, so this skips them.
        if (button->hasFaces())
            continue; // the question grid, sized above
        // The bookmark button also reads "取消收藏".
        const int characters = std::max<int>(button == m_mark ? 4 : 2, button->text().size());
        // Each character past the second adds 15 pixels (12 when compact): "生成文档" gets 56 + 2·15 =
        // 86, "上一题" gets 71, and the bookmark button gets at least 86 so that its longer caption
        // fits.
        const int width = (compact ? 44 : 56) + (characters - 2) * (compact ? 12 : 15);
        button->setFixedSize(width, compact ? 24 : 30);
        button->setFont(tessaro::ui::look::songti(compact ? 12 : 14));
    }
    // The note button also reads "有内容", "本题作废" also "取消作废".
    m_note->setFixedWidth(m_note->width() + (compact ? 12 : 15));
    m_time1->setFont(QFont("monospace", compact ? 11 : 14, QFont::Bold));
    m_time2->setFont(m_time1->font());
    m_scoreLabel->setFont(tessaro::ui::look::songti(compact ? 14 : 17, true));
    m_title->setFont(tessaro::ui::look::songti(compact ? 14 : 17, true));
    m_board->setFixedWidth(m_gridScroll->width() + (compact ? 16 : 24));
    if (compact) {
        layout()->setContentsMargins(5, 4, 5, 5);
        layout()->setSpacing(4);
        // A compact window takes a fixed size and position, while the full size is centred on the
        // screen.
        tessaro::ui::sizeAtDesign(*this, QSize(773, 478));
        move(24, 76);
    } else {
        tessaro::ui::sizeAtDesign(*this, QSize(917, 585));
        tessaro::ui::centreOnScreen(*this);
    }
}

void ExamWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([&] { FormShow(); });
}

void ExamWindow::FormShow() {
    // The layout is done only on the first show, while FormShow runs again after each marking.
    if (!m_laidOut) {
        m_laidOut = true;
        applyLayout();
    }
    // A comparison panel left open from an earlier state is closed before the session restarts.
    question::ui::closeAnswerPanel(*m_view, *m_answer);
    m_session.start();
    refresh();
    // Only a paper being answered has a running clock, so the review after marking stops the
    // timer.
    if (m_session.mode() == PaperMode::New)
        m_tick->start();
    else
        m_tick->stop();
}

// Brings every part of the window in line with the session: header, clocks, score, pass notice,
// pause button, grid, question and commands.
void ExamWindow::refresh() {
    const bool reviewing = m_session.mode() == PaperMode::Old;
    m_caption->setText(qs(m_session.caption()));
    setWindowTitle(m_caption->text());
    m_title->setText(qs(m_session.title()));
    m_timeBook->setCurrentIndex(reviewing ? 1 : 0);
    tessaro::ui::setClockText(*m_time1, qs(m_session.elapsedText()));
    tessaro::ui::setClockText(*m_time2, qs(m_session.timeUsed()));
    m_scoreLabel->setText(qs(m_session.scoreText()));
    m_passNotice->setText(qs(m_session.passNotice()));
    // The pass notice is shown only in review and only when the session reports a result below the
    // pass mark.
    m_passNotice->setVisible(reviewing && m_session.belowPass());
    m_pause->setVisible(!reviewing);
    m_pause->setText(qs(m_session.pauseCaption()));
    m_pause->setAccessibleName(m_pause->text());
    refreshGrid();
    refreshQuestion();
    refreshCommands();
}

void ExamWindow::refreshGrid() {
    const auto& grid = m_session.grid();
    ensureGridButtons(static_cast<int>(grid.size()));
    for (int i = 0; i < static_cast<int>(m_grid.size()); ++i) {
        ShapeButton* button = m_grid[i];
        // These are spare buttons past the end of the paper, kept from a longer grid.
        if (i >= static_cast<int>(grid.size())) {
            button->setEnabled(false);
            continue;
        }
        // Pausing disables every question button, so no question can be opened while the question
        // is covered.
        button->setEnabled(grid[i].enabled && !m_session.paused());
        button->setProperty("tag", grid[i].tag);
        button->setFaces(m_upFaces[static_cast<int>(grid[i].up)],
                         m_downFaces[static_cast<int>(grid[i].down)]);
        // The checked button is the one for the current question, counted from 1.
        button->setChecked(i + 1 == m_session.current());
        button->setAccessibleDescription(gridWords(grid[i].up) +
                                         (grid[i].marked ? "，已收藏" : ""));
        // A bookmarked question's number wears a star.
        button->setText(QString::number(i + 1) + (grid[i].marked ? "★" : ""));
    }
    // The current question's button is scrolled into view with a 4-pixel margin above and below;
    // values outside the grid are skipped.
    if (const int current = m_session.current(); current >= 1 && current <= int(m_grid.size()))
        m_gridScroll->ensureWidgetVisible(m_grid[current - 1], 0, 4);
}

void ExamWindow::refreshQuestion() {
    const QuestionRow* row = m_session.currentRow();
    // An empty id when the session has no current row.
    m_questionId->setText(row ? qs(row->A1) : QString());
    m_number->setText(qs(m_session.numberText()));
    m_typeCaption->setText(qs(m_session.typeCaption()));
    m_status->setText(qs(m_session.statusLine()));
    m_view->refresh();
    // The view's page area is found by its object name; if the view has none, nothing is changed.
    if (auto* pages = m_view->findChild<QWidget*>("Notebook1"))
        pages->setEnabled(m_session.pagesEnabled());
}

void ExamWindow::refreshCommands() {
    const bool reviewing = m_session.mode() == PaperMode::Old;
    const bool paused = m_session.paused();
    m_bar.show(m_session.run(), m_session.voidCaption());
    // Handing in needs a paper being answered that is not paused; closing is blocked only by the
    // pause; the document is made only in review.
    m_handIn->setEnabled(!reviewing && !paused);
    m_close->setEnabled(!paused);
    m_document->setEnabled(reviewing);
}

void ExamWindow::toggleBookmark() {
    // The Ctrl+D shortcut reaches here even when the button is disabled, so the button's state
    // decides.
    if (!m_mark->isEnabled())
        return;
    m_session.toggleBookmark();
    refreshGrid();
    refreshCommands();
    // Reads the button's new caption out to screen readers.
    tessaro::ui::announce(*m_mark);
}

void ExamWindow::syncAnswer() {
    m_session.setPageState(m_view->pageState());
}

void ExamWindow::selectQuestion(int question) {
    // The answer on the current question is saved before the session moves on; otherwise it would
    // be lost.
    syncAnswer();
    if (m_view->answerPanelOpen())
        question::ui::closeAnswerPanel(*m_view, *m_answer);
    m_session.select(question);
    refreshGrid();
    refreshQuestion();
    refreshCommands();
}

void ExamWindow::keyPressEvent(QKeyEvent* event) {
    // Step keys go first; they move only when the matching button is enabled, as step() checks.
    if (const int steps = question::ui::stepKey(*event)) {
        step(steps);
        event->accept();
        return;
    }
    const char key = question::ui::answerKey(*event);
    // A zero key means the key is not an answer key, so the dialog handles it as usual; Escape,
    // for example, reaches done().
    if (key == 0) {
        QDialog::keyPressEvent(event);
        return;
    }
    guarded([&] {
        syncAnswer();
        const int before = m_session.current();
        const question::KeyAction action = m_session.handleKey(key);
        if (action == question::KeyAction::None)
            return;
        // The comparison panel is closed only when the key moved the session to another question.
        if (before != m_session.current() && m_view->answerPanelOpen())
            question::ui::closeAnswerPanel(*m_view, *m_answer);
        refreshGrid();
        refreshQuestion();
        refreshCommands();
    });
    event->accept();
}

void ExamWindow::step(int steps) {
    // Uses the enabled state of "下一题" or "上一题", so a key never steps where a click could not.
    QWidget* button = steps > 0 ? m_next : m_previous;
    if (button->isEnabled())
        guarded([&] { steps > 0 ? epEfTrBtn2Click() : epEfTrBtn1Click(); });
}

void ExamWindow::mousePressEvent(QMouseEvent* event) {
    // The window has no frame: it is moved by dragging its background.
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void ExamWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void ExamWindow::epEfTrBtn1Click() {
    if (m_session.previousEnabled())
        selectQuestion(m_session.current() - 1);
}

void ExamWindow::epEfTrBtn2Click() {
    if (m_session.nextEnabled())
        selectQuestion(m_session.current() + 1);
}

void ExamWindow::epEfTrBtn3Click() {
    // Blocks re-entry while a message box is open, for example from Escape or a second click
    // during the question.
    if (m_handingIn)
        return;
    if (m_session.mode() == PaperMode::Old) {
        // In review, closing only asks the session how to end the review.
        handleOutcome(m_session.closeReview());
        return;
    }
    if (m_session.paused())
        return;
    m_handingIn = true;
    syncAnswer();
    // The clock stops before hand-in so that the time limit cannot fire during the question;
    // Resumed and Failed start it again in handleOutcome.
    m_tick->stop();
    const HandInStep step = m_session.handIn();
    refreshGrid();
    // The session discarded the paper: the learner is told why and the window closes.
    if (step.kind == HandInStep::Discarded) {
        m_handingIn = false;
        tessaro::ui::ShowMsgDlg("提示", qs(step.question), tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Warning);
        handleOutcome(PaperOutcome::Discarded);
        return;
    }
    // Any step other than Ask or Discarded resumes answering.
    if (step.kind != HandInStep::Ask) {
        // Nothing could be handed in: answering goes on.
        m_handingIn = false;
        handleOutcome(PaperOutcome::Resumed);
        return;
    }
    const int button =
        tessaro::ui::ShowMsgDlg("提示", qs(step.question), tessaro::ui::MsgButtons::ThreeWay,
                                tessaro::ui::MsgPage::Info, tessaro::ui::MsgMode::Exam);
    // Cleared before the outcome is handled, because handleOutcome may reopen the paper for
    // answering.
    m_handingIn = false;
    // Choice 1 is marked under a progress window; any other choice goes to the session as it is.
    if (button == 1)
        markWithProgress(button);
    else
        handleOutcome(m_session.answerHandIn(button));
}

void ExamWindow::markWithProgress(int button) {
    PaperOutcome outcome;
    {
        // The inner block closes the progress window before handleOutcome shows the review or
        // closes the window.
        tessaro::ui::ProgressScope progress("正在判卷...");
        outcome = m_session.answerHandIn(button);
    }
    handleOutcome(outcome);
}

void ExamWindow::handleOutcome(PaperOutcome outcome) {
    switch (outcome) {
    case PaperOutcome::Marked:
        // The same window turns into the review of the marked paper; the score is read out.
        FormShow();
        tessaro::ui::announce(*m_scoreLabel, true);
        break;
    case PaperOutcome::Discarded:
    case PaperOutcome::Closed:
        finishWindow();
        break;
    case PaperOutcome::Resumed:
    case PaperOutcome::Failed:
        // The clock is redrawn before the timer restarts, so it does not wait a second to show the
        // time.
        if (m_session.mode() == PaperMode::New) {
            tessaro::ui::setClockText(*m_time1, qs(m_session.elapsedText()));
            m_tick->start();
        }
        refresh();
        break;
    }
}

void ExamWindow::epEfTrBtn4Click() {
    question::ui::openExplanation(this, m_session.explanation());
}

void ExamWindow::epEfTrBtn5Click() {
    const QuestionRow* row = m_session.currentRow();
    if (!row)
        return;
    // The note is opened on the row's A14 field, and the callback hands the edited text back to
    // the session.
    question::ui::openNote(this, row->A14,
                           [this](const std::string& text) { m_session.saveNote(text); });
    // The note button's caption follows whether the question has a note, so the commands are
    // refreshed after the note is opened.
    refreshCommands();
}

void ExamWindow::epEfTrBtn6Click() {
    // The answer is synced before the comparison is built, so the comparison includes the latest
    // edit.
    question::ui::toggleAnswerPanel(*m_view, *m_answer, [this] {
        syncAnswer();
        return m_session.openComparison();
    });
}

void ExamWindow::epEfTrBtn8Click() {
    planning::ui::openSettings(this, m_module, m_context);
}

void ExamWindow::epEfTrBtn9Click() {
    if (const QuestionRow* row = m_session.currentRow())
        points::ui::showRelatedPoints(this, m_module, m_context, row->A1);
}

// "生成文档" (review only): the paper as a .docx in the documents folder, opened for the learner.
void ExamWindow::epEfTrBtn10Click() {
    exportPaper(m_module, m_session.table(), m_paperKind);
}

void ExamWindow::epEfTrBtn11Click() {
    question::ui::showDesktop();
}

void ExamWindow::epEfTrBtn12Click() {
    // The void caption and the question view both follow the new state.
    m_session.toggleVoid();
    refreshQuestion();
    refreshCommands();
}

void ExamWindow::epEfTrBtn13Click() {
    // Only a paper being answered can be paused.
    if (m_session.mode() != PaperMode::New)
        return;
    syncAnswer();
    // Read before the session toggles its state: true means this click starts the pause.
    const bool pausing = !m_session.paused();
    if (pausing) {
        m_previousBeforePause = m_session.previousEnabled();
        m_nextBeforePause = m_session.nextEnabled();
        // The clock stops before the session pauses and restarts only after it resumes, so paused
        // time is not counted.
        m_tick->stop();
    }
    m_session.togglePause();
    if (!pausing)
        m_tick->start();
    showPauseOverlay(pausing);
    m_pause->setText(qs(m_session.pauseCaption()));
    m_pause->setAccessibleName(m_pause->text());
    refreshGrid();
    refreshQuestion();
    refreshCommands();
    tessaro::ui::setClockText(*m_time1, qs(m_session.elapsedText()));
}

void ExamWindow::showPauseOverlay(bool show) {
    if (!show) {
        m_runPanel->stop();
        m_overlay->hide();
        return;
    }
    // The overlay is placed before it is shown, so the question never appears uncovered.
    coverQuestion();
    m_overlay->show();
    m_overlay->raise();
    m_runPanel->start();
}

void ExamWindow::coverQuestion() {
    // Exactly over the question area, so that the question cannot be read while paused.
    QWidget* area = m_view->findChild<QWidget*>("Panel1");
    const QWidget* target = area ? area : m_view;
    m_overlay->setGeometry(QRect(target->mapTo(this, QPoint(0, 0)), target->size()));
}

void ExamWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_overlay && m_overlay->isVisible()) {
        // The layout moves the question area after this event: cover it once it has.
        QTimer::singleShot(0, this, [this] { coverQuestion(); });
    }
}

// The clock is redrawn every second; the session's tick then reports whether time is up.
void ExamWindow::KZTimeCounter1Tick() {
    tessaro::ui::setClockText(*m_time1, qs(m_session.elapsedText()));
    if (m_session.tick() != ExamSession::Tick::TimeUp)
        return;
    m_tick->stop();
    // The grid is refreshed before the message box so that it shows the final state behind the
    // dialog.
    refreshGrid();
    tessaro::ui::systemMessage(this, QMessageBox::Information, "提示", "很遗憾，考试时间到了！");
    PaperOutcome outcome;
    {
        tessaro::ui::ProgressScope progress("正在判卷...");
        // As in markWithProgress, the progress window closes before the outcome is handled.
        outcome = m_session.finishAtTimeLimit();
    }
    if (outcome == PaperOutcome::Discarded)
        tessaro::ui::ShowMsgDlg("提示", ExamSession::kNothingAnsweredText,
                                tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Warning);
    handleOutcome(outcome);
}

void ExamWindow::finishWindow() {
    // Ends the window only once, however many paths reach it.
    if (m_finished)
        return;
    m_finished = true;
    m_tick->stop();
    m_runPanel->stop();
    // Calls QDialog::done directly to get past this class's override, which would start the
    // hand-in again.
    QDialog::done(QDialog::Accepted);
}

void ExamWindow::done(int result) {
    // Once the window has finished, any later done() passes straight through.
    if (m_finished) {
        QDialog::done(result);
        return;
    }
    // Escape or the window manager close the window as "关闭" does.
    guarded([this] { epEfTrBtn3Click(); });
}

} // namespace tessaro::exam::ui
