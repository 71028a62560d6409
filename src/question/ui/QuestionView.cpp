#include "QuestionView.h"

#include "RichPane.h"
#include "question/ReadAloud.h"
#include "ui/Animations.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/Speech.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tessaro::question::ui {

namespace {

constexpr const char* kLetters[kMaxOptions] = {"A", "B", "C", "D", "E", "F"};

const char* kOptionStyle = R"(
QToolButton {
  border: 1px solid #6f8fb8; border-radius: 6px; color: #1c2634;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfeff, stop:1 #c9d9ee);
  font-weight: bold;
}
QToolButton:hover { border-color: #2160aa; }
QToolButton:checked {
  color: white; border-color: #163f73;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d7cc9, stop:1 #1d4f8f);
}
)";

QTextBrowser* makePane(const char* name, QWidget* parent) {
    auto* pane = new QTextBrowser(parent);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    pane->setOpenLinks(false);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setAccessibleName("试题");
    return pane;
}

} // namespace

QuestionView::QuestionView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_panel1 = new QFrame(this);
    m_panel1->setObjectName("Panel1");
    m_panel1->setFrameShape(QFrame::StyledPanel);
    m_panel1->setStyleSheet("#Panel1 { background: white; border: 1px solid #7d97b8; }");
    auto* panelLayout = new QVBoxLayout(m_panel1);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    m_splitter = new QSplitter(Qt::Vertical, m_panel1);
    m_splitter->setObjectName("FlatSplitter1");
    m_splitter->setChildrenCollapsible(true);
    m_re1 = makePane("Re1", m_splitter);
    m_re2 = makePane("Re2", m_splitter);
    m_splitter->addWidget(m_re1);
    m_splitter->addWidget(m_re2);
    m_re2->hide();
    m_splitter->setHandleWidth(0);
    panelLayout->addWidget(m_splitter);
    layout->addWidget(m_panel1, 1);

    m_panel2 = new QFrame(m_panel1);
    m_panel2->setObjectName("Panel2");
    m_panel2->setStyleSheet(
        "#Panel2 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef4fb, "
        "stop:1 #d3e1f1); border: 1px solid #2160aa; }");
    auto* answerLayout = new QGridLayout(m_panel2);
    answerLayout->setContentsMargins(24, 18, 24, 18);
    m_verdict = new QLabel(m_panel2);
    m_verdict->setObjectName("Lb_answtip");
    m_verdict->setFont(tessaro::ui::look::songti(20, true));
    m_verdict->setStyleSheet("color: #800000;");
    auto* yours = new QLabel("你的答案：", m_panel2);
    auto* correct = new QLabel("正确答案：", m_panel2);
    m_memo1 = new QPlainTextEdit(m_panel2);
    m_memo1->setObjectName("Memo1");
    m_memo1->setAccessibleName("你的答案");
    m_memo2 = new QPlainTextEdit(m_panel2);
    m_memo2->setObjectName("Memo2");
    m_memo2->setAccessibleName("正确答案");
    for (QPlainTextEdit* memo : {m_memo1, m_memo2}) {
        memo->setReadOnly(true);
        memo->setMaximumHeight(48);
        memo->setFont(tessaro::ui::look::songti(18, true));
    }
    m_memo2->setStyleSheet("color: #087824;");
    answerLayout->addWidget(m_verdict, 0, 0, 1, 2);
    answerLayout->addWidget(yours, 1, 0);
    answerLayout->addWidget(m_memo1, 1, 1);
    answerLayout->addWidget(correct, 2, 0);
    answerLayout->addWidget(m_memo2, 2, 1);
    answerLayout->setRowStretch(3, 1);
    m_panel2->setMinimumSize(0, 0);
    m_panel2->hide();
    m_reader = new tessaro::ui::Reader(this);
    m_readButton = new QToolButton(m_panel1);
    m_readButton->setObjectName("ReadAloudButton");
    m_readButton->setText("朗读");
    m_readButton->setCheckable(true);
    m_readButton->setFocusPolicy(Qt::TabFocus);
    m_readButton->setAccessibleName("朗读");
    m_readButton->setAccessibleDescription("朗读题目和选项，答题后朗读结果和解析；F8 开始或停止");
    m_readButton->setToolTip("朗读（F8）");
    m_readButton->setStyleSheet(
        "#ReadAloudButton { color: #1a5296; background: #eef3f9; border: 1px solid #7d97b8;"
        " border-radius: 4px; padding: 2px 8px; }"
        "#ReadAloudButton:checked { color: white; background: #2160aa; }");
    connect(m_readButton, &QToolButton::clicked, this, [this] { toggleReading(); });
    connect(m_reader, &tessaro::ui::Reader::readingChanged, m_readButton, [this](bool on) {
        m_readButton->setChecked(on);
        m_readButton->setText(on ? "停止朗读" : "朗读");
        m_readButton->setAccessibleName(on ? "停止朗读" : "朗读");
        placeReadButton();
    });
    auto* readKey = new QShortcut(QKeySequence(Qt::Key_F8), this);
    readKey->setContext(Qt::WindowShortcut);
    connect(readKey, &QShortcut::activated, this, [this] { toggleReading(); });
    m_panel1->installEventFilter(this);

    m_slide = new QVariantAnimation(this);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& step) { slideTo(step.toInt()); });
    connect(m_slide, &QVariantAnimation::finished, this,
            [this] { slideTo(static_cast<int>(m_slideSteps.size()) - 1); });

    m_notebook = new QStackedWidget(this);
    m_notebook->setObjectName("Notebook1");
    m_notebook->setStyleSheet(kOptionStyle);
    m_notebook->setMouseTracking(true);
    m_notebook->installEventFilter(this);
    m_notebook->addWidget(wrapPage(kSingle, buildChoicePage(kSingle, "fcBG_one", "fcBG_one", 6)));
    m_notebook->addWidget(
        wrapPage(kMultiple, buildChoicePage(kMultiple, "fcBG_many", "fcBG_many", 6)));
    m_notebook->addWidget(wrapPage(kFillIn, buildFillInPage()));
    m_notebook->addWidget(
        wrapPage(kTrueFalse, buildChoicePage(kTrueFalse, "fcBG_yn", "fcBG_yn", 2)));
    m_notebook->addWidget(wrapPage(kSelfAssessed, buildSelfPage()));
    m_notebook->addWidget(wrapPage(kMatching, buildChoicePage(kMatching, "fcBG_pw", "fcBG_pw", 6)));
    m_notebook->setFixedHeight(72);
    layout->addWidget(m_notebook);
    setPage(kSelfAssessed);
}

QWidget* QuestionView::wrapPage(int page, QWidget* controls) {
    auto* wrapper = new QFrame;
    wrapper->setObjectName(QString("Page%1").arg(page));
    wrapper->setAccessibleName(pageCaption(page));
    wrapper->setStyleSheet(QString("#Page%1 { background: #e4ecf6; border: 1px solid #9fb4cf; "
                                   "border-radius: 4px; }")
                               .arg(page));
    wrapper->setMouseTracking(true);
    wrapper->installEventFilter(this);
    auto* row = new QHBoxLayout(wrapper);
    row->setContentsMargins(6, 4, 10, 4);
    auto* side = new QLabel(QString::fromStdString(pageSideLabel(page)), wrapper);
    side->setObjectName(page == kSelfAssessed ? "Label8" : QString("LbPage%1").arg(page));
    side->setAlignment(Qt::AlignCenter);
    side->setFixedWidth(34);
    side->setFont(tessaro::ui::look::songti(15, true));
    side->setStyleSheet("color: white; background: #2160aa; border-radius: 4px;");
    m_sideLabels[page] = side;
    row->addWidget(side);
    row->addWidget(controls, 1);
    return wrapper;
}

QWidget* QuestionView::buildChoicePage(int page, const QString& group, const QString& prefix,
                                       int count) {
    auto* box = new QWidget;
    box->setObjectName(group);
    box->setMouseTracking(true);
    box->installEventFilter(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(14);
    for (int i = 0; i < count; ++i) {
        auto* button = new QToolButton(box);
        const QString caption = page == kTrueFalse ? (i == 0 ? "对" : "错") : kLetters[i];
        button->setText(caption);
        // Read with the kind of question ("单选 A"); reached by Tab, pressed with Space, while a
        // click leaves the focus where it was.
        button->setAccessibleName(
            QString("%1 %2").arg(QString::fromUtf8(pageCaption(page)), caption));
        button->setObjectName(QString("%1%2").arg(prefix).arg(i + 1));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setFixedSize(page == kTrueFalse ? QSize(72, 40) : QSize(52, 40));
        button->setFont(tessaro::ui::look::songti(18, true));
        // The state change, not the click: pressing through the accessibility interface
        // (its Toggle action) or the keyboard records the answer as a click does.
        connect(button, &QToolButton::toggled, this, [this, page, i] { optionPressed(page, i); });
        m_options[page][i] = button;
        row->addWidget(button);
    }
    row->addStretch(1);
    return box;
}

QWidget* QuestionView::buildFillInPage() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    m_edit = new QLineEdit(box);
    m_edit->setObjectName("FlatEdit1");
    m_edit->setAccessibleName("填空");
    m_edit->setFont(tessaro::ui::look::songti(16));
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_state.text = text.toStdString();
        answerChanged();
    });
    row->addWidget(m_edit);
    return box;
}

QWidget* QuestionView::buildSelfPage() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    m_combo = new QComboBox(box);
    m_combo->setObjectName("FlatComboBox1");
    m_combo->setAccessibleName("主观");
    m_combo->addItems({"不会", "会"});
    m_combo->setCurrentIndex(-1);
    m_combo->setPlaceholderText("请选择");
    m_combo->setFixedWidth(160);
    m_combo->setFont(tessaro::ui::look::songti(16));
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        m_state.choice = index;
        answerChanged();
    });
    row->addWidget(m_combo);
    row->addStretch(1);
    return box;
}

void QuestionView::optionPressed(int page, int index) {
    question::pressOption(page, m_state, index);
    render();
    answerChanged();
}

void QuestionView::answerChanged() {
    if (m_source)
        m_source->setPageState(m_state);
    emit answerEdited();
}

void QuestionView::refresh() {
    if (!m_source)
        return;
    setPage(m_source->page());
    setPageState(m_source->pageState());
    const QuestionContent& content = m_source->content();
    if (content.id != m_shownContent || content.id.empty()) {
        m_shownContent = content.id;
        showContent(content);
    }
}

void QuestionView::setPage(int page) {
    if (page < 0 || page >= kPageCount)
        return;
    m_page = page;
    m_notebook->setCurrentIndex(page);
    m_notebook->setToolTip(hintFor(page));
}

void QuestionView::setPageState(const PageState& state) {
    m_state = state;
    render();
}

void QuestionView::setSideLabel(int page, const QString& text) {
    if (page >= 0 && page < kPageCount)
        m_sideLabels[page]->setText(text);
}

void QuestionView::render() {
    for (int i = 0; i < kMaxOptions; ++i) {
        if (QToolButton* button = m_options[m_page][i]) {
            const QSignalBlocker block(button);
            button->setVisible(m_state.visible[i]);
            button->setChecked(m_state.down[i]);
        }
    }
    if (m_page == kFillIn && m_edit->text().toStdString() != m_state.text)
        m_edit->setText(QString::fromStdString(m_state.text));
    if (m_page == kSelfAssessed) {
        const QSignalBlocker block(m_combo);
        m_combo->setCurrentIndex(m_state.choice);
    }
}

void QuestionView::showContent(const QuestionContent& content) {
    if (m_content && m_content->id != content.id)
        m_reader->stop();
    m_content = content;
    if (content.grouped) {
        showRichText(*m_re1, content.heading);
        showRichText(*m_re2, content.text);
        if (!m_re2->isVisible()) {
            m_re2->show();
            m_splitter->setHandleWidth(6);
            const int total = m_splitter->height();
            m_splitter->setSizes({std::max(0, total - 156), 150});
        }
    } else {
        m_re2->hide();
        m_re2->clear();
        m_splitter->setHandleWidth(0);
        showRichText(*m_re1, content.text);
    }
}

void QuestionView::showComparison(const Comparison& comparison) {
    m_comparison = comparison;
    m_verdict->setText(QString::fromStdString(comparison.tip));
    m_memo1->clear();
    m_memo2->clear();
    m_memo1->setPlainText(QString::fromStdString(comparison.yours));
    m_memo2->setPlainText(QString::fromStdString(comparison.correct));
}

void QuestionView::placePanel(int width) {
    m_panel2->setGeometry(0, 0, width, m_panel1->height());
    m_panel2->setVisible(width > 0);
    m_panel2->raise();
    m_readButton->raise();
}

void QuestionView::SlideAnswerPanel() {
    const bool opening = !m_panelOpen;
    m_panelOpen = opening;
    m_slide->stop();
    m_slideSteps = panelSteps(answerPanelWidth(), m_panel1->width(), opening);
    if (m_slideSteps.empty())
        return;
    if (!tessaro::ui::animationsEnabled()) {
        placePanel(m_slideSteps.back());
        return;
    }
    // One step every 12 ms, as the panel always moved: 20 pixels more each step.
    const int last = static_cast<int>(m_slideSteps.size()) - 1;
    m_slide->setStartValue(0);
    m_slide->setEndValue(last);
    m_slide->setDuration(std::max(1, last) * kSlideStepMs);
    m_slide->start();
}

void QuestionView::slideTo(int step) {
    if (step >= 0 && step < static_cast<int>(m_slideSteps.size()))
        placePanel(m_slideSteps[step]);
}

bool QuestionView::sliding() const {
    return m_slide->state() == QAbstractAnimation::Running;
}

void QuestionView::closeAnswerPanel() {
    m_slide->stop();
    m_panelOpen = false;
    placePanel(0);
}

bool QuestionView::answerPanelOpen() const {
    return m_panelOpen;
}

int QuestionView::answerPanelWidth() const {
    return m_panel2->isVisible() ? m_panel2->width() : 0;
}

void QuestionView::setCompact(bool compact) {
    m_compact = compact;
    m_notebook->setFixedHeight(compact ? 56 : 72);
    setTextZoom(m_zoom);
}

void QuestionView::setTextZoom(int percent) {
    m_zoom = percent;
    QFont font = tessaro::ui::look::songti(m_compact ? 14 : 16);
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * percent / 100));
    else
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    m_re1->document()->setDefaultFont(font);
    m_re2->document()->setDefaultFont(font);
}

bool QuestionView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panel1 && event->type() == QEvent::Resize)
        placeReadButton();
    if (watched == m_notebook && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        QToolTip::showText(move->globalPosition().toPoint(), hintFor(m_page), m_notebook);
    }
    return QWidget::eventFilter(watched, event);
}

void QuestionView::toggleReading() {
    if (m_reader->reading()) {
        m_reader->stop();
        return;
    }
    const QString missing = m_reader->missing();
    if (!missing.isEmpty()) {
        m_readButton->setChecked(false);
        tessaro::ui::ShowMsgDlg("提示", missing, tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Info);
        return;
    }
    ReadingMaterial material{m_content ? &*m_content : nullptr, std::nullopt};
    if (m_readingVerdict)
        material.verdict = m_readingVerdict();
    if (!material.verdict && m_panelOpen)
        material.verdict = m_comparison;
    QStringList texts;
    for (const std::string& text : readingSequence(material))
        texts << QString::fromStdString(text);
    if (texts.isEmpty()) {
        m_readButton->setChecked(false);
        return;
    }
    m_reader->start(texts, m_readingRate ? m_readingRate() : 0.0);
}

bool QuestionView::reading() const {
    return m_reader->reading();
}

void QuestionView::placeReadButton() {
    m_readButton->adjustSize();
    const int right = m_panel1->width() - m_readButton->width() - 18;
    m_readButton->move(std::max(0, right), 4);
    m_readButton->raise();
}

void QuestionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_panelOpen && !sliding())
        placePanel(m_panel1->width());
}

} // namespace tessaro::question::ui
