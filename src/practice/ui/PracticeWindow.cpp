/*
 * Runs one practice session in a dialog, where a PracticeSession holds all run state and the
 * widgets only mirror it. The constructor picks the session's options from the window kind, loads
 * the verdict face pictures and builds the widget tree. LoadQuestionList then fills the session
 * and the type board, and the first show starts the run and the stopwatch. Each user action
 * follows one pattern: copy the view's answer into the session, call one session step, then
 * refresh the boards, labels, recite view and gauge. finish ends the timers and closes the session
 * once, whether it is reached from done or from the destructor.
 */
#include "PracticeWindow.h"

#include "TimeGauge.h"
#include "authoring/ui/EditWindow.h"
#include "planning/DisplaySettings.h"
#include "planning/ui/ConfigWindow.h"
#include "points/ui/RelatedPointsWindow.h"
#include "practice/VerdictWords.h"
#include "question/ui/CommandButton.h"
#include "question/ui/QuestionKeys.h"
#include "question/ui/QuestionView.h"
#include "question/ui/QuestionZoom.h"
#include "question/ui/RichPane.h"
#include "question/ui/WindowCommands.h"
#include "ui/Accessibility.h"
#include "ui/AssetPictures.h"
#include "ui/ClickGuard.h"
#include "ui/Labels.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSizing.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaro::practice::ui {

using namespace tessaro::question;
using namespace tessaro::question::ui;

namespace {

using tessaro::ui::ShapeButton;

// The result indexes m_upFaces and m_downFaces directly, and the constructor fills only indices 0
// to 2 of those, so every Verdict that numberButtons reports must convert to 0, 1 or 2.
int faceIndex(Verdict verdict) {
    return static_cast<int>(verdict);
}

QLabel* caption(const QString& text, QWidget* parent) {
    return tessaro::ui::captionLabel(text, parent);
}

using tessaro::ui::valueLabel;

// A function-local static holds one edit hook shared by every PracticeWindow; it stays empty until
// setEditHook is called, and epEfTrBtn11Click calls it only when it is set.
std::function<void(authoring::ui::EditWindow&)>& editHook() {
    static std::function<void(authoring::ui::EditWindow&)> hook;
    return hook;
}

} // namespace

// The hook applies to every edit window opened afterwards by any practice window; passing an empty
// function turns it off again.
void PracticeWindow::setEditHook(std::function<void(authoring::ui::EditWindow&)> hook) {
    editHook() = std::move(hook);
}

// The default kind is Chapter, so this window gets chapter options, the Label24 edited line and
// the question editor button.
PracticeWindow::PracticeWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                               QWidget* parent)
    : PracticeWindow(module, context, Kind::Chapter, parent) {}

// The session's options follow the kind: Point gives point(), Review gives review(), and any other
// kind gives chapter(); the paper kind and answer times come from the context.
PracticeWindow::PracticeWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                               Kind kind, QWidget* parent)
    : QDialog(parent), m_module(module), m_context(context), m_kind(kind),
      m_session(module,
                kind == Kind::Point    ? PracticeOptions::point()
                : kind == Kind::Review ? PracticeOptions::review()
                                       : PracticeOptions::chapter(),
                context.paperKind, context.answerTimes) {
    // Only the point kind gets its own object name; Review and Chapter windows share "TFrmLxxt".
    setObjectName(kind == Kind::Point ? "TFrmRuleLxxt" : "TFrmLxxt");
    // The six pictures come in up/down pairs, one pair per verdict face, and the loop splits them:
    // for i = 1, faces[2] becomes the up face and faces[3] the down face.
    const auto faces = tessaro::ui::requirePictures(
        context.assetFolder, {"pic/vrelup.bmp", "pic/vreldw.bmp", "pic/vrelyes.bmp",
                              "pic/vreldw_r.bmp", "pic/vrelno.bmp", "pic/vreldw_w.bmp"});
    for (int i = 0; i < 3; ++i) {
        m_upFaces[i] = faces[2 * i];
        m_downFaces[i] = faces[2 * i + 1];
    }
    // Notices raised inside the session are shown through showNotice.
    m_session.notify = showNotice;
    build();
    // The zoom is given m_view, so it can only be made after build() has created the view.
    m_zoom = std::make_unique<QuestionZoom>(*this, *m_view, m_module);
    // Step shortcuts go through step(), which respects the previous and next buttons' enabled
    // state.
    addStepShortcuts(*this, [this](int steps) { step(steps > 0); });
    // Each shortcut is owned by the window, and its handler runs inside guarded, like the button
    // clicks.
    const auto shortcut = [this](QKeySequence keys, void (PracticeWindow::*handler)()) {
        auto* key = new QShortcut(keys, this);
        connect(key, &QShortcut::activated, this,
                [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_D), &PracticeWindow::toggleBookmark);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_B), &PracticeWindow::toggleRecite);
    // applyLayout calls m_zoom->apply(), so it must run after the zoom has been made.
    applyLayout();
    // The second click of the double-click that opened this window must not answer.
    tessaro::ui::ClickGuard::install(*this);
}

// finish sets m_finished on its first call, so after done() has already run it, this call does
// nothing.
PracticeWindow::~PracticeWindow() {
    // A window taken down without closing still keeps the learner's last answer.
    guarded([this] { finish(); });
}

void PracticeWindow::build() {
    // The stylesheet is keyed on "TFrmLxxt" for every kind, including point windows with the other
    // object name.
    setStyleSheet(tessaro::ui::questionWindowStyle("TFrmLxxt"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 8);
    root->setSpacing(6);

    // Hint board and stopwatch.
    auto* top = new QHBoxLayout;
    // The hint board is empty until setHint fills it.
    m_hint = new QLabel(this);
    m_hint->setObjectName("epLabel2");
    tessaro::ui::nameWithValue(*m_hint, "提示板");
    m_hint->setFont(tessaro::ui::look::songti(18, true));
    m_hint->setStyleSheet("color: #800000; background: rgba(255,255,255,150); border-radius: 4px;"
                          "padding: 3px 10px;");
    top->addWidget(m_hint, 1);
    top->addWidget(caption("时钟", this));
    m_stopwatch = tessaro::ui::clockLabel("epLabel1", "时钟", this);
    top->addWidget(m_stopwatch);
    root->addLayout(top);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    m_gauge = new TimeGauge(this);
    m_gauge->setFixedWidth(16);
    middle->addWidget(m_gauge);

    auto* left = new QVBoxLayout;
    m_view = new QuestionView(this);
    m_view->setSource(&m_session.run());
    // The rate is read from DisplaySettings each time the view asks, so a change saved through the
    // settings window takes effect without reopening.
    m_view->setReadingRate([this] { return planning::DisplaySettings(m_module).engineSpeed(); });
    // A question the learner has finished ("完成") is read with its verdict.
    m_view->setReadingVerdict([this]() -> std::optional<question::Comparison> {
        // A verdict is given only while a row is current and the verdict label is non-empty;
        // describeNumbers fills that label only for a selected question in range.
        const question::QuestionRow* row = m_session.currentRow();
        if (!row || m_verdictText->text().isEmpty())
            return std::nullopt;
        return question::compareAnswer(m_session.page(), m_session.pageState(), row->A2);
    });
    // In point windows the view's own Label8 is renamed, which frees the name "Label8" for this
    // window's group label (m_groupLabel below).
    if (m_kind == Kind::Point) {
        // Label8 counts the groups here; the self-assessment page's caption is fixed.
        if (auto* side = m_view->findChild<QLabel*>("Label8"))
            side->setObjectName("LbPage4");
    }
    // Every edit in the view is copied into the session at once, not only when the learner moves
    // on.
    connect(m_view, &QuestionView::answerEdited, this, [this] { syncAnswer(); });
    // The banner stays hidden until showRecite turns recite mode on.
    m_reciteBanner =
        new QLabel("背题模式：答案已标出，解析已展开；不记录答题，各项计数不变。", this);
    m_reciteBanner->setObjectName("Lb_recite");
    m_reciteBanner->setAccessibleName(m_reciteBanner->text());
    m_reciteBanner->setFont(tessaro::ui::look::songti(14, true));
    m_reciteBanner->setStyleSheet("color: white; background: #2e7d32; border-radius: 4px;"
                                  "padding: 3px 10px;");
    m_reciteBanner->hide();
    left->addWidget(m_reciteBanner);
    left->addWidget(m_view, 1);
    // This pane shows the explanation inline in recite mode; showRecite fills it and hides it.
    m_reciteExplanation = new QTextBrowser(this);
    m_reciteExplanation->setObjectName("Re_recite");
    m_reciteExplanation->setAccessibleName("解析");
    m_reciteExplanation->setMaximumHeight(150);
    m_reciteExplanation->hide();
    left->addWidget(m_reciteExplanation);
    auto* status = new QHBoxLayout;
    status->addWidget(caption("第", this));
    m_position = valueLabel("Label12", this);
    status->addWidget(m_position);
    status->addWidget(caption("题", this));
    status->addWidget(caption("（第", this));
    m_occurrence = valueLabel("Label15", this);
    status->addWidget(m_occurrence);
    status->addWidget(caption("次出现）", this));
    status->addSpacing(16);
    m_verdictText = new QLabel(this);
    m_verdictText->setObjectName("Lb_verdict");
    m_verdictText->setFont(tessaro::ui::look::songti(14, true));
    m_verdictText->setStyleSheet("color: #1a5296;");
    status->addWidget(m_verdictText);
    status->addSpacing(12);
    m_markLabel = bookmarkMark(this);
    status->addWidget(m_markLabel);
    status->addSpacing(12);
    m_status = new QLabel(this);
    m_status->setObjectName("Label21");
    m_status->setStyleSheet("color: #a80000;");
    m_status->setFont(tessaro::ui::look::songti(14, true));
    status->addWidget(m_status);
    // m_edited exists only in Chapter windows and stays null otherwise, which is why refresh
    // checks it before use.
    if (m_kind == Kind::Chapter) {
        m_edited = new QLabel(this);
        m_edited->setObjectName("Label24");
        m_edited->setFont(tessaro::ui::look::songti(14, true));
        status->addWidget(m_edited);
    }
    status->addStretch(1);
    left->addLayout(status);
    middle->addLayout(left, 1);

    // The boards on the right.
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    auto* typeTitle = caption("题型指示板", this);
    typeTitle->setAlignment(Qt::AlignCenter);
    right->addWidget(typeTitle);
    m_typeBoard = new QWidget(this);
    m_typeBoard->setObjectName("fcBG_tx");
    m_typeBoard->setAccessibleName("题型指示板");
    m_typeGrid = new QGridLayout(m_typeBoard);
    m_typeGrid->setContentsMargins(0, 0, 0, 0);
    m_typeGrid->setSpacing(4);
    right->addWidget(m_typeBoard);

    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(caption("共", this));
    const bool point = m_kind == Kind::Point;
    // Point windows use different object names for the three group counters.
    m_groupsLabel = valueLabel(point ? "Label3" : "Lb_zs", this);
    groupRow->addWidget(m_groupsLabel);
    groupRow->addWidget(caption("组", this));
    m_totalLabel = valueLabel(point ? "Label5" : "Lb_ts", this);
    groupRow->addWidget(m_totalLabel);
    groupRow->addWidget(caption("道题", this));
    groupRow->addStretch(1);
    groupRow->addWidget(caption("第", this));
    m_groupLabel = valueLabel(point ? "Label8" : "Lb_zb", this);
    groupRow->addWidget(m_groupLabel);
    groupRow->addWidget(caption("组", this));
    right->addLayout(groupRow);

    auto* numberTitle = caption("题目指示板", this);
    numberTitle->setAlignment(Qt::AlignCenter);
    right->addWidget(numberTitle);
    auto* board = new QWidget(this);
    board->setObjectName("fcBG_th");
    board->setAccessibleName("题目指示板");
    auto* grid = new QGridLayout(board);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // The number buttons are laid out five to a row: button i = 7 goes to row 1, column 2.
    for (int i = 0; i < PracticeSession::kGroupSize; ++i) {
        auto* button = new ShapeButton(board);
        button->setText(QString::number(i + 1));
        button->setAccessibleName(QString::number(i + 1));
        button->setObjectName(QString("fcBG_th%1").arg(i + 1));
        button->setCheckable(true);
        button->setFaces(m_upFaces[0], m_downFaces[0]);
        // The answer is synced before pressNumber, so leaving a question keeps what was typed; the
        // page is then fully refreshed.
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            guarded([&] {
                syncAnswer();
                m_session.pressNumber(i);
                refresh(true);
            });
        });
        m_numbers[i] = button;
        grid->addWidget(button, i / 5, i % 5);
    }
    right->addWidget(board, 0, Qt::AlignHCenter);
    auto* groups = new QHBoxLayout;
    m_previousGroup = commandButton(*this, "FlatSpeedButton1", "<-上一组",
                                    &PracticeWindow::FlatSpeedButton1Click);
    m_nextGroup = commandButton(*this, "FlatSpeedButton2", "下一组->",
                                &PracticeWindow::FlatSpeedButton2Click);
    groups->addWidget(m_previousGroup);
    groups->addWidget(m_nextGroup);
    right->addLayout(groups);
    // Bookmarking and recite mode, beside the boards they show on.
    auto* study = new QHBoxLayout;
    m_mark = commandButton(*this, "epEfTrBtnMark", "收藏", &PracticeWindow::toggleBookmark);
    m_recite = commandButton(*this, "epEfTrBtnRecite", "背题", &PracticeWindow::toggleRecite);
    m_recite->setCheckable(true);
    m_mark->setToolTip("收藏本题或取消收藏（Ctrl+D）");
    m_recite->setToolTip("背题模式：标出答案、展开解析，不记录答题（Ctrl+B）");
    study->addWidget(m_mark);
    study->addWidget(m_recite);
    right->addLayout(study);
    right->addStretch(1);
    middle->addLayout(right);
    root->addLayout(middle, 1);

    // Commands.
    auto* commands = new QGridLayout;
    commands->setSpacing(6);
    m_previous = commandButton(*this, "epEfTrBtn1", "上一题", &PracticeWindow::epEfTrBtn1Click);
    m_next = commandButton(*this, "epEfTrBtn2", "下一题", &PracticeWindow::epEfTrBtn2Click);
    m_check = commandButton(*this, "epEfTrBtn3", "完成", &PracticeWindow::epEfTrBtn3Click);
    m_answer = commandButton(*this, "epEfTrBtn6", "答案", &PracticeWindow::epEfTrBtn6Click);
    m_explanation = commandButton(*this, "epEfTrBtn4", "解析", &PracticeWindow::epEfTrBtn4Click);
    m_note = commandButton(*this, "epEfTrBtn5", "笔记", &PracticeWindow::epEfTrBtn5Click);
    m_points = commandButton(*this, "epEfTrBtn9", "考点", &PracticeWindow::epEfTrBtn9Click);
    // The point window has no question editor, hides the explanation and names its desktop
    // and close buttons differently.
    if (!point)
        m_edit = commandButton(*this, "epEfTrBtn11", "修改本题", &PracticeWindow::epEfTrBtn11Click);
    // m_edit stays null in point windows because its button is not made there.
    m_void = commandButton(*this, "epEfTrBtn10", "题目作废", &PracticeWindow::epEfTrBtn10Click);
    auto* settings = commandButton(*this, "epEfTrBtn8", "设置", &PracticeWindow::epEfTrBtn8Click);
    auto* desktop = commandButton(*this, point ? "epEfTrBtnwin" : "epEfTrBtn7", "桌面",
                                  &PracticeWindow::epEfTrBtn7Click);
    auto* close = commandButton(*this, point ? "epEfTrBtn7" : "epEfTrBtn99", "关闭",
                                &PracticeWindow::epEfTrBtn99Click);
    // The order array can hold a null m_edit; the loop skips nulls so the columns stay contiguous
    // and m_commands holds only real buttons.
    const std::array<ShapeButton*, 12> order = {m_previous,    m_next,   m_check,  m_answer,
                                                m_explanation, m_note,   m_points, m_edit,
                                                m_void,        settings, desktop,  close};
    int column = 0;
    for (ShapeButton* button : order) {
        if (!button)
            continue;
        commands->addWidget(button, 0, column++);
        m_commands.push_back(button);
    }
    // The explanation button is still placed and chained for tabbing in point windows, only
    // hidden.
    m_explanation->setVisible(!point);
    root->addLayout(commands);
    // m_bar groups the buttons whose state follows the current question; refresh and the note
    // action update them through m_bar.show.
    m_bar = {m_previous, m_next, m_answer, m_explanation, m_note,
             m_points,   m_void, m_mark,   m_markLabel};

    // The gauge timer's interval is not set here; refresh takes it from the session before
    // starting the timer.
    m_gaugeTimer = new QTimer(this);
    m_gaugeTimer->setObjectName("Timer1");
    connect(m_gaugeTimer, &QTimer::timeout, this, [this] { guarded([&] { Timer1Timer(); }); });
    m_stopwatchTimer = new QTimer(this);
    m_stopwatchTimer->setObjectName("KZTimeCounter1");
    // The stopwatch ticks once a second and is started by the first showEvent.
    m_stopwatchTimer->setInterval(1000);
    connect(m_stopwatchTimer, &QTimer::timeout, this, [this] { KZTimeCounter1Tick(); });
}

void PracticeWindow::applyLayout() {
    // Compact mode sets the view, the zoom, the button fonts and sizes, the hint font and the
    // window's design size.
    const bool compact = m_context.compact();
    m_view->setCompact(compact);
    m_zoom->apply();
    // Command buttons as wide as their captions need: two, three or four characters.
    for (auto* button : findChildren<ShapeButton*>()) {
        if (!button->objectName().startsWith("epEfTrBtn"))
            continue;
        // The note button also reads "有内容".
        // The bookmark and recite buttons also read "取消收藏" and "退出背题".
        const int least = button == m_note ? 3 : button == m_mark || button == m_recite ? 4 : 2;
        const int characters = std::max<int>(least, button->text().size());
        const QFont font = tessaro::ui::look::songti(compact ? 13 : 15);
        button->setFont(font);
        // Wide and tall enough for the caption at the desktop's font size (96 to 144 dpi).
        const QFontMetrics metrics(font);
        // One glyph's horizontal advance in the chosen font serves as the width of a single
        // caption character.
        const int glyph = metrics.horizontalAdvance(QChar(0x9898));
        // Worked example, not compact, four characters: 60 + 2 × 17 = 94 pixels, raised to 4 ×
        // glyph + 12 if the font is wider. The height is at least 32, or the font height plus 8.
        const int width = (compact ? 46 : 60) + (characters - 2) * (compact ? 13 : 17);
        button->setFixedSize(std::max(width, characters * glyph + 12),
                             std::max(compact ? 26 : 32, metrics.height() + 8));
    }
    m_hint->setFont(tessaro::ui::look::songti(compact ? 15 : 18, true));
    tessaro::ui::sizeAtDesign(*this, compact ? QSize(780, 490) : QSize(1000, 700));
    tessaro::ui::centreOnScreen(*this);
}

// If the session fails to load, the window returns false and the type buttons are left as they
// were.
bool PracticeWindow::LoadQuestionList(const store::QuestionListQuery& list) {
    if (!m_session.LoadQuestionList(list))
        return false;
    // The type-button faces are loaded only after a successful load, just before the buttons that
    // use them are built.
    const auto faces = tessaro::ui::requirePictures(m_context.assetFolder,
                                                    {"pic/vreltxup.bmp", "pic/vreltxdw.bmp"});
    m_typeUp = faces[0];
    m_typeDown = faces[1];
    buildTypeButtons();
    return true;
}

// Earlier type buttons are deleted first so a repeated load does not stack them. The new ones fill
// two columns: button i = 3 goes to row 1, column 1.
void PracticeWindow::buildTypeButtons() {
    for (auto* button : m_typeButtons)
        delete button;
    m_typeButtons.clear();
    const auto& types = m_session.typeButtons();
    for (int i = 0; i < static_cast<int>(types.size()); ++i) {
        auto* button = new ShapeButton(m_typeBoard);
        const QString text = QString::fromStdString(types[i].caption);
        button->setText(text);
        button->setAccessibleName(text);
        button->setObjectName(QString("fcBG_tx%1").arg(i));
        // The session's tag rides on the button as the "tag" property.
        button->setProperty("tag", types[i].tag);
        button->setCheckable(true);
        button->setFaces(m_typeUp, m_typeDown);
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            guarded([&] {
                syncAnswer();
                m_session.selectType(i);
                refresh(true);
            });
        });
        m_typeGrid->addWidget(button, i / 2, i % 2);
        m_typeButtons.push_back(button);
    }
    // The tab chain is rebuilt because it holds the type buttons that were just replaced.
    chainTabs();
}

// The chain runs: type buttons, number buttons, group buttons, bookmark and recite, then the
// command row in its grid order.
void PracticeWindow::chainTabs() {
    // After the question view: the boards on the right, then the commands below.
    std::vector<QWidget*> chain(m_typeButtons.begin(), m_typeButtons.end());
    chain.insert(chain.end(), m_numbers.begin(), m_numbers.end());
    chain.push_back(m_previousGroup);
    chain.push_back(m_nextGroup);
    chain.push_back(m_mark);
    chain.push_back(m_recite);
    chain.insert(chain.end(), m_commands.begin(), m_commands.end());
    tessaro::ui::chainTabOrder(chain);
}

// Start-up happens only on the first show, and only once the session has type buttons. A window
// shown without a loaded list never starts, so finish will not close its session.
void PracticeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started || m_session.typeButtons().empty())
        return;
    m_started = true;
    // Any answer panel left open is closed before the session starts.
    m_view->closeAnswerPanel();
    guarded([&] {
        m_session.start();
        refresh(true);
    });
    m_stopwatchTimer->start();
}

// The session must receive the view's page state before any step that reads or moves away from the
// answer; every handler that does so calls this first.
void PracticeWindow::syncAnswer() {
    m_session.setPageState(m_view->pageState());
}

// run applies the common pattern: sync the answer, run one session step, then refresh the whole
// page.
void PracticeWindow::run(void (PracticeSession::*step)()) {
    syncAnswer();
    (m_session.*step)();
    refresh(true);
}

// With page false, only the boards, labels and recite view are updated; the question view and
// gauge are left as they are, which is how completing or voiding a question keeps the page on
// screen.
void PracticeWindow::refresh(bool page) {
    const auto& types = m_session.typeButtons();
    // The loop stops at the shorter of the widget and session lists, so a mismatch between them
    // cannot index past either.
    for (int i = 0;
         i < static_cast<int>(m_typeButtons.size()) && i < static_cast<int>(types.size()); ++i) {
        m_typeButtons[i]->setEnabled(types[i].enabled);
        m_typeButtons[i]->setChecked(i == m_session.selectedType());
    }
    const auto& numbers = m_session.numberButtons();
    for (int i = 0; i < PracticeSession::kGroupSize; ++i) {
        ShapeButton* button = m_numbers[i];
        button->setEnabled(numbers[i].enabled);
        button->setProperty("tag", numbers[i].tag);
        // Each number button gets the up face for its up verdict and the down face for its down
        // verdict.
        button->setFaces(m_upFaces[faceIndex(numbers[i].up)],
                         m_downFaces[faceIndex(numbers[i].down)]);
        button->setChecked(i == m_session.selectedNumber());
    }
    describeNumbers();
    m_groupsLabel->setText(QString::number(m_session.groups()));
    m_totalLabel->setText(QString::number(m_session.total()));
    m_groupLabel->setText(QString::number(m_session.groupNo()));
    m_position->setText(QString::fromStdString(m_session.positionText()));
    m_occurrence->setText(QString::fromStdString(m_session.occurrenceText()));
    // The position reads as one phrase rather than five scraps.
    m_position->setAccessibleName(
        QString("第 %1 题（第 %2 次出现）").arg(m_position->text(), m_occurrence->text()));
    m_occurrence->setAccessibleName(m_position->accessibleName());
    m_status->setText(QString::fromStdString(m_session.statusLine()));
    if (m_edited)
        m_edited->setText(QString::fromStdString(m_session.editedLine()));
    // Empty lines are not left for a screen reader to stumble over.
    for (QLabel* line : {m_status, m_edited})
        if (line)
            line->setVisible(!line->text().isEmpty());
    m_previousGroup->setEnabled(m_session.previousGroupEnabled());
    m_nextGroup->setEnabled(m_session.nextGroupEnabled());
    m_bar.show(m_session.run(), m_session.voidCaption());
    showRecite();
    m_view->setSideLabel(kSelfAssessed, QString::fromStdString(m_session.typeLabel()));
    // If the session has closed its panel but the view still shows it, the shared helper closes it
    // so the answer button's state follows.
    if (!m_session.panelOpen() && m_view->answerPanelOpen())
        closeAnswerPanel(*m_view, *m_answer);
    if (page) {
        m_view->refresh();
        m_gauge->setValue(m_session.gauge());
        // The gauge timer restarts only while the session reports the gauge running; Timer1Timer
        // stops it again.
        if (m_session.gaugeRunning()) {
            m_gaugeTimer->setInterval(m_session.gaugeInterval());
            if (!m_gaugeTimer->isActive())
                m_gaugeTimer->start();
        }
    }
}

// Number buttons get a spoken verdict plus "已收藏" when bookmarked, and a bookmarked number's text
// gets a star.
void PracticeWindow::describeNumbers() {
    // The face on show: the pressed one for the selected question, the raised one otherwise.
    const auto& numbers = m_session.numberButtons();
    const int selected = m_session.selectedNumber();
    const auto shown = [&](int i) { return i == selected ? numbers[i].down : numbers[i].up; };
    for (int i = 0; i < PracticeSession::kGroupSize; ++i) {
        QString words = QString::fromStdString(verdictWords(shown(i)));
        if (numbers[i].marked)
            words += "，已收藏";
        m_numbers[i]->setAccessibleDescription(words);
        // A bookmarked question's number wears a star.
        m_numbers[i]->setText(QString::number(i + 1) + (numbers[i].marked ? "★" : ""));
    }
    // With no selection, or a selection outside the group, the verdict line is empty.
    const bool marked = selected >= 0 && selected < PracticeSession::kGroupSize;
    const QString verdict =
        marked ? QString::fromStdString(verdictLine(shown(selected))) : QString();
    // The verdict is announced only when it changes and is non-empty, so repeated refreshes do not
    // repeat it.
    if (verdict != m_verdictText->text()) {
        m_verdictText->setText(verdict);
        if (!verdict.isEmpty())
            tessaro::ui::announce(*m_verdictText);
    }
}

// Keys and shortcuts step only when the matching button is enabled, so they keep the same limits
// as the buttons.
void PracticeWindow::step(bool forward) {
    QWidget* button = forward ? m_next : m_previous;
    if (button->isEnabled())
        guarded([&] {
            run(forward ? &PracticeSession::nextQuestion : &PracticeSession::previousQuestion);
        });
}

// Step keys are handled first; keys that answerKey maps to 0 go to QDialog. An answer key
// refreshes the whole page only when the session reports an action other than None.
void PracticeWindow::keyPressEvent(QKeyEvent* event) {
    if (const int steps = stepKey(*event)) {
        step(steps > 0);
        event->accept();
        return;
    }
    const char key = answerKey(*event);
    if (key == 0) {
        QDialog::keyPressEvent(event);
        return;
    }
    guarded([&] {
        syncAnswer();
        const KeyAction action = m_session.handleKey(key);
        refresh(action != KeyAction::None);
    });
    event->accept();
}

void PracticeWindow::epEfTrBtn1Click() {
    run(&PracticeSession::previousQuestion);
}
void PracticeWindow::epEfTrBtn2Click() {
    run(&PracticeSession::nextQuestion);
}

// Completing a question refreshes without reloading the page, so the learner's answer stays
// visible next to the new verdict.
void PracticeWindow::epEfTrBtn3Click() {
    syncAnswer();
    m_session.check();
    refresh(false);
}

// The explanation comes from the session's current content, the same text that recite mode shows
// inline.
void PracticeWindow::epEfTrBtn4Click() {
    openExplanation(this, m_session.content().jx);
}

// With no current row there is no note to open. After the note window, m_bar.show runs again so
// the bar can reflect the saved note.
void PracticeWindow::epEfTrBtn5Click() {
    const QuestionRow* row = m_session.currentRow();
    if (!row)
        return;
    openNote(this, row->A14, [this](const std::string& text) { m_session.saveNote(text); });
    m_bar.show(m_session.run(), m_session.voidCaption());
}

// The comparison is built only after the answer is synced. When the toggle closes the panel, the
// session is told so that refresh does not reopen it.
void PracticeWindow::epEfTrBtn6Click() {
    const bool opened = toggleAnswerPanel(*m_view, *m_answer, [this] {
        syncAnswer();
        return m_session.openComparison();
    });
    if (!opened)
        m_session.closePanel();
}

void PracticeWindow::epEfTrBtn7Click() {
    showDesktop();
}

void PracticeWindow::epEfTrBtn8Click() {
    planning::ui::openSettings(this, m_module, m_context);
}

// Related points are looked up by the current row's A1; with no current row nothing opens.
void PracticeWindow::epEfTrBtn9Click() {
    if (const QuestionRow* row = m_session.currentRow())
        points::ui::showRelatedPoints(this, m_module, m_context, row->A1);
}

void PracticeWindow::setHint(const QString& text) {
    m_hint->setText(text);
}
// The gauge is paused for the whole modal edit. The test hook sees the editor only after a
// successful load, and after a save the session is updated and the view reloads the same
// question's new content.
void PracticeWindow::epEfTrBtn11Click() {
    const QuestionRow* row = m_session.currentRow();
    if (!row)
        return;
    m_gaugeTimer->stop();
    m_session.pauseGauge();
    authoring::ui::EditWindow editor(m_module, m_context, row->A1, this);
    if (editor.load()) {
        if (editHook())
            editHook()(editor);
        editor.exec();
    }
    m_session.resumeGauge();
    if (editor.saved()) {
        m_session.questionEdited();
        refresh(true);
        m_view->showContent(m_session.content()); // same question, new content
    }
    // The gauge timer restarts only if the session still reports the gauge running after
    // resumeGauge.
    if (m_session.gaugeRunning())
        m_gaugeTimer->start();
}

// Voiding changes only marks and captions, so the page is not reloaded.
void PracticeWindow::epEfTrBtn10Click() {
    m_session.toggleVoid();
    refresh(false);
}

// The bookmark button is announced after refresh, so its new state is what gets read.
void PracticeWindow::toggleBookmark() {
    m_session.toggleBookmark();
    refresh(false);
    tessaro::ui::announce(*m_mark);
}

// Before the run starts there is no page to sync or reload, so only the recite display is updated;
// the session keeps the setting for start().
void PracticeWindow::setRecite(bool on) {
    if (m_started)
        syncAnswer();
    m_session.setRecite(on);
    if (m_started)
        refresh(true);
    else
        showRecite();
}

// The banner is announced even when it has just been hidden.
void PracticeWindow::toggleRecite() {
    setRecite(!m_session.recite());
    tessaro::ui::announce(*m_reciteBanner);
}

// The button, banner and inline explanation follow the session's recite flag. When recite is on,
// the explanation pane is filled, or told there is none, and the gauge is zeroed and its timer
// stopped.
void PracticeWindow::showRecite() {
    const bool on = m_session.recite();
    m_recite->setChecked(on);
    m_recite->setText(on ? "退出背题" : "背题");
    m_recite->setAccessibleName(on ? "退出背题模式" : "背题模式");
    m_reciteBanner->setVisible(on);
    m_reciteExplanation->setVisible(on);
    if (!on)
        return;
    const auto& jx = m_session.content().jx;
    if (jx)
        showRichText(*m_reciteExplanation, *jx);
    else
        m_reciteExplanation->setPlainText("本题没有解析。");
    m_gauge->setValue(0);
    m_gaugeTimer->stop();
}

void PracticeWindow::epEfTrBtn99Click() {
    close();
}
void PracticeWindow::FlatSpeedButton1Click() {
    run(&PracticeSession::previousGroup);
}
void PracticeWindow::FlatSpeedButton2Click() {
    run(&PracticeSession::nextGroup);
}

// Each tick asks the session to advance the gauge and shows the value; the timer stops itself once
// the session reports the gauge stopped.
void PracticeWindow::Timer1Timer() {
    m_session.pollGauge();
    m_gauge->setValue(m_session.gauge());
    if (!m_session.gaugeRunning())
        m_gaugeTimer->stop();
}

// The stopwatch text is formatted by the session; this only puts it on the clock label.
void PracticeWindow::KZTimeCounter1Tick() {
    tessaro::ui::setClockText(*m_stopwatch, QString::fromStdString(m_session.stopwatchText()));
}

// The m_finished flag makes finish run once. Both timers stop even if the run never started, but
// the answer is synced and the session closed only after a start.
void PracticeWindow::finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_gaugeTimer->stop();
    m_stopwatchTimer->stop();
    if (!m_started)
        return;
    syncAnswer();
    m_session.close();
}

// finish runs before QDialog::done, so accepting, rejecting and closing all keep the last answer
// before the dialog ends.
void PracticeWindow::done(int result) {
    guarded([this] { finish(); });
    QDialog::done(result);
}

} // namespace tessaro::practice::ui
