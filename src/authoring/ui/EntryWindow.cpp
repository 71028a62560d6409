#include "EntryWindow.h"

#include "AddPoints.h"
#include "AuthoringLook.h"
#include "PickerWindow.h"
#include "QuestionFields.h"
#include "RichTextEdit.h"
#include "RichTextEditor.h"
#include "authoring/QuestionEntry.h"
#include "store/DataModule.h"
#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextDocument>
#include <vector>

namespace tessaro::authoring::ui {

namespace {

std::function<void(QWidget&)>& settingsOpener() {
    static std::function<void(QWidget&)> opener;
    return opener;
}

constexpr int kDesignWidth = 931, kDesignHeight = 611;
constexpr int kSmallWidth = 762, kSmallHeight = 480;

QMessageBox::Icon iconOf(SaveResult::Icon icon) {
    return icon == SaveResult::Icon::Exclamation ? QMessageBox::Warning : QMessageBox::Information;
}

} // namespace

void EntryWindow::setSettingsOpener(std::function<void(QWidget&)> opener) {
    settingsOpener() = std::move(opener);
}

EntryWindow::EntryWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                         const std::string& chapterCode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_module(module), m_context(context),
      m_entry(std::make_unique<QuestionEntry>(module, chapterCode, context.paperKind)) {
    setObjectName("TFrmInPut");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("试题录入");
    build();
    applyLayout();
    showForm();
    m_content->edit().setFocus();
    tessaro::ui::centreOnScreen(*this);
}

EntryWindow::~EntryWindow() = default;

int EntryWindow::SavedCount() const {
    return m_entry->SavedCount();
}

void EntryWindow::setCaption(const QString& chapterName) {
    m_caption->setText("试题录入 [" + chapterName + "]");
    setWindowTitle(m_caption->text());
}

void EntryWindow::build() {
    m_caption = new QLabel("试题录入", this);
    m_caption->setObjectName("Lb_cap");
    m_caption->setFont(tessaro::ui::look::songti(18, true));
    m_caption->setStyleSheet("color: white;");
    fieldLabel("LabelContent", "试题内容：", this);
    fieldLabel("LabelExplanation", "试题解析：", this);
    m_content = new RichTextEditor("Re1", "试题内容", this);
    m_explanation = new RichTextEditor("Re2", "试题解析", this);
    m_fields = new QuestionFields(
        *this, m_module, m_entry->form(), PickerMode::Entry, entryLimitMessage(),
        {"待选答案个数：", "待选答案个数", "试题答案：", "试题答案", "题    型：", "Label6"});
    m_fields->fillTypes();
    m_savedNote = new QLabel(this);
    m_savedNote->setObjectName("Lb_saved");
    m_savedNote->setStyleSheet("color: #005a00;");

    const auto command = [this](const char* name, const QString& caption,
                                void (EntryWindow::*slot)()) {
        auto* button = new tessaro::ui::ShapeButton(caption, this);
        button->setObjectName(name);
        button->setAccessibleName(caption);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    auto* notes = command("SpeedButton2", "使用说明", &EntryWindow::SpeedButton2Click);
    auto* clear = command("SpeedButton3", "清空", &EntryWindow::SpeedButton3Click);
    auto* save = command("SpeedButton4", "保存", &EntryWindow::SpeedButton4Click);
    auto* settings = command("SpeedButton1", "设置", &EntryWindow::SpeedButton1Click);
    settings->setEnabled(static_cast<bool>(settingsOpener()));
    auto* close = command("SpeedButton7", "关闭", &EntryWindow::reject);
    const auto fields = m_fields->tabChain();
    std::vector<QWidget*> order{&m_content->edit(), &m_explanation->edit()};
    order.insert(order.end(), fields.begin(), fields.end());
    order.insert(order.end(), {save, clear, notes, settings, close});
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void EntryWindow::applyLayout() {
    const bool small = m_context.compact();
    const double sx = small ? double(kSmallWidth) / kDesignWidth : 1.0;
    const double sy = small ? double(kSmallHeight) / kDesignHeight : 1.0;
    setFixedSize(small ? kSmallWidth : kDesignWidth, small ? kSmallHeight : kDesignHeight);
    const auto place = [&](const char* name, QRect design) {
        if (auto* widget = findChild<QWidget*>(name))
            widget->setGeometry(scaled(design, sx, sy));
    };
    place("Lb_cap", {20, 6, 880, 30});
    place("LabelContent", {59, 52, 160, 26});
    place("Re1Box", {59, 80, 566, 225});
    place("LabelExplanation", {59, 313, 160, 26});
    place("Re2Box", {59, 341, 566, 225});
    place("Lb_saved", {59, 572, 566, 26});
    place("Label3", {650, 82, 130, 26});
    place("SE_Num", {790, 80, 80, 28});
    place("Label4", {650, 126, 100, 26});
    place("Edit1", {750, 124, 160, 28});
    place("Label5", {650, 170, 100, 26});
    place("ComboBox1", {750, 168, 160, 28});
    place("Label6", {650, 214, 100, 26});
    place("BtnAddFg", {790, 210, 100, 30});
    place("ListBox1", {650, 246, 260, 100});
    place("SpeedButton2", {692, 357, 85, 36});
    place("SpeedButton3", {692, 404, 85, 36});
    place("SpeedButton4", {692, 451, 85, 36});
    place("SpeedButton1", {810, 480, 85, 36});
    place("SpeedButton7", {810, 526, 85, 36});
}

void EntryWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintAuthoringBackground(painter, rect());
}

void EntryWindow::showForm() {
    m_fields->showForm();
}

void EntryWindow::SpeedButton4Click() {
    const SaveResult result = m_entry->save(m_content->document(), m_explanation->document());
    if (result.saved) {
        m_content->clear();
        m_explanation->clear();
    }
    showForm();
    if (result.saved) {
        setUnchanged();
        m_savedNote->setText(QString::fromStdString(QuestionEntry::savedText(SavedCount())));
        m_savedNote->setAccessibleName(m_savedNote->text());
        m_content->edit().setFocus();
        return;
    }
    tessaro::ui::systemMessage(this, iconOf(result.icon), "提示",
                               QString::fromStdString(result.message));
    switch (result.focus) {
    case Focus::Content:
        m_content->edit().setFocus();
        break;
    case Focus::Answer:
        m_fields->answer()->setFocus();
        break;
    case Focus::Type:
        m_fields->type()->setFocus();
        break;
    case Focus::None:
        break;
    }
}

void EntryWindow::SpeedButton3Click() {
    m_content->clear();
    m_explanation->clear();
    m_entry->clear();
    showForm();
    setUnchanged();
}

bool EntryWindow::unsaved() const {
    return m_content->edit().document()->isModified() ||
           m_explanation->edit().document()->isModified() || m_fields->changed();
}

void EntryWindow::setUnchanged() {
    m_content->edit().document()->setModified(false);
    m_explanation->edit().document()->setModified(false);
    m_fields->setUnchanged();
}

void EntryWindow::reject() {
    if (unsaved() && !discardUnsaved(this))
        return;
    QDialog::reject();
}

void EntryWindow::SpeedButton2Click() {
    PickerWindow notes(m_module, PickerWindow::NotesPage, PickerMode::None, {}, 0, this);
    notes.exec();
}

void EntryWindow::SpeedButton1Click() {
    if (settingsOpener())
        settingsOpener()(*this);
}

} // namespace tessaro::authoring::ui
