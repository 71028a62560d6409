#include "EditWindow.h"

#include "AddPoints.h"
#include "AuthoringLook.h"
#include "PickerWindow.h"
#include "QuestionFields.h"
#include "RichTextEdit.h"
#include "RichTextEditor.h"
#include "authoring/QuestionEdit.h"
#include "store/DataModule.h"
#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextDocument>
#include <vector>

namespace tessaro::authoring::ui {

namespace {

constexpr int kLargeWidth = 944, kLargeHeight = 623;
constexpr int kSmallWidth = 780, kSmallHeight = 490;

} // namespace

EditWindow::EditWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                       const std::string& questionId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_module(module), m_context(context),
      m_edit(std::make_unique<QuestionEdit>(module, questionId, context.paperKind)) {
    setObjectName("TfrmTedit");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("试题修改");
    build();
}

EditWindow::~EditWindow() = default;

bool EditWindow::load() {
    if (!m_edit->load())
        return false;
    const auto& question = m_edit->question();
    m_content->setRichText(question.content);
    m_explanation->setRichText(question.explanation.value_or(store::Blob{}));
    if (question.grouped())
        m_stem->setRichText(question.stem.value_or(store::Blob{}));
    m_fields->fillTypes();
    applyLayout();
    showForm();
    for (RichTextEditor* editor : {m_stem, m_content, m_explanation})
        editor->edit().document()->setModified(false);
    m_fields->setUnchanged();
    m_content->edit().setFocus();
    tessaro::ui::centreOnScreen(*this);
    return true;
}

void EditWindow::reject() {
    bool changed = m_fields->changed();
    for (RichTextEditor* editor : {m_stem, m_content, m_explanation})
        changed = changed || editor->edit().document()->isModified();
    if (!m_saved && changed && !discardUnsaved(this))
        return;
    QDialog::reject();
}

void EditWindow::build() {
    auto* title = new QLabel("试题修改", this);
    title->setObjectName("RxLabel1");
    title->setFont(tessaro::ui::look::songti(18, true));
    title->setStyleSheet("color: white;");
    m_stem = new RichTextEditor("RxDBRichEdit3", "试题材料", this, "试题材料：");
    m_content = new RichTextEditor("RxDBRichEdit1", "试题内容", this, "试题内容：");
    m_explanation = new RichTextEditor("RxDBRichEdit2", "试题解析", this, "试题解析：");
    m_fields = new QuestionFields(
        *this, m_module, m_edit->form(), PickerMode::Edit, editLimitMessage(),
        {"备选个数：", "备选个数", "答　　案：", "答案", "题　　型：", "RxLabel4"});
    const auto command = [this](const char* name, const QString& caption) {
        auto* button = new tessaro::ui::ShapeButton(caption, this);
        button->setObjectName(name);
        button->setAccessibleName(caption);
        return button;
    };
    auto* save = command("SpeedButton4", "保存");
    auto* cancel = command("SpeedButton3", "取消");
    auto* notes = command("SpeedButton2", "使用说明");
    connect(save, &QPushButton::clicked, this, &EditWindow::SpeedButton4Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(notes, &QPushButton::clicked, this, &EditWindow::SpeedButton2Click);
    const auto fields = m_fields->tabChain();
    std::vector<QWidget*> order{&m_stem->edit(), &m_content->edit(), &m_explanation->edit()};
    order.insert(order.end(), fields.begin(), fields.end());
    order.insert(order.end(), {save, cancel, notes});
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void EditWindow::applyLayout() {
    const bool small = m_context.compact();
    setFixedSize(small ? kSmallWidth : kLargeWidth, small ? kSmallHeight : kLargeHeight);
    const auto place = [this](const char* name, QRect rect) {
        if (auto* widget = findChild<QWidget*>(name))
            widget->setGeometry(rect);
    };
    // Left: stem, content and explanation; right: count, answer, type stacked, then the points.
    const int editorWidth = small ? 445 : 560;
    const int top = small ? 44 : 48;
    const int stemHeight = small ? 115 : 160;
    const int gap = small ? 4 : 6;
    const int explanationTop = small ? 294 : 386;
    const int explanationHeight = small ? 155 : 222;
    const int right = editorWidth + 26;
    const int field = right + (small ? 84 : 96);
    const int buttonTop = small ? 428 : 458;
    place("RxLabel1", {16, 6, 600, 30});
    const bool grouped = m_edit->question().grouped();
    m_stem->setVisible(grouped);
    place("RxDBRichEdit3Box", {12, top, editorWidth, stemHeight});
    place("RxDBRichEdit1Box", grouped ? QRect(12, top + stemHeight + gap, editorWidth, stemHeight)
                                      : QRect(12, top, editorWidth, 2 * stemHeight + gap));
    place("RxDBRichEdit2Box", {12, explanationTop, editorWidth, explanationHeight});
    place("Label3", {right, 55, 100, 24});
    place("SE_Num", {field, 48, 80, 28});
    place("Label4", {right, 97, 100, 24});
    place("Edit1", {field, 90, small ? 100 : 150, 28});
    place("Label5", {right, 135, 100, 24});
    place("ComboBox1", {field, 131, small ? 100 : 150, 28});
    place("RxLabel4", {right, 178, 100, 24});
    place("BtnAddFg", {field, 174, 90, 30});
    place("ListBox1", {right, 212, width() - right - 14, small ? 200 : 230});
    const int step = small ? 100 : 112;
    place("SpeedButton4", {right, buttonTop, 85, 34});
    place("SpeedButton3", {right + step, buttonTop, 85, 34});
    place("SpeedButton2", {right + 2 * step, buttonTop, small ? 85 : 96, 34});
}

void EditWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintAuthoringBackground(painter, rect());
}

void EditWindow::showForm() {
    m_fields->showForm();
}

void EditWindow::SpeedButton4Click() {
    const SaveResult result =
        m_edit->save(m_content->document(), m_explanation->document(), m_stem->document());
    if (result.saved) {
        m_saved = true;
        accept();
        return;
    }
    showForm();
    tessaro::ui::systemMessage(this, QMessageBox::Information, "提示",
                               QString::fromStdString(result.message));
    if (result.focus == Focus::Answer)
        m_fields->answer()->setFocus();
}

void EditWindow::SpeedButton2Click() {
    PickerWindow notes(m_module, PickerWindow::NotesPage, PickerMode::None, {}, 0, this);
    notes.exec();
}

} // namespace tessaro::authoring::ui
