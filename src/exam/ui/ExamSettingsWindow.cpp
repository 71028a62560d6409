#include "ExamSettingsWindow.h"

#include "question/ui/WindowCommands.h"
#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tessaro::exam::ui {

namespace {

using question::ui::guarded;
using tessaro::ui::ShapeButton;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

ExamSettingsWindow::ExamSettingsWindow(store::DataModule& module, int paperKind, QWidget* parent)
    : QDialog(parent), m_settings(module, paperKind) {
    setObjectName("TFrmEset");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("模拟考试设置");
    setWindowFlag(Qt::FramelessWindowHint);
    build();
}

QLineEdit* ExamSettingsWindow::numberEdit(const char* name, const QString& accessible,
                                          const QString& hint) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    edit->setToolTip(hint);
    edit->setMaxLength(ExamSettings::kMaxDigits);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(64);
    edit->setFont(tessaro::ui::look::songti(16, true));
    return edit;
}

void ExamSettingsWindow::build() {
    setStyleSheet("#TFrmEset { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                  "stop:0 #dbe6f3, stop:1 #a9c1dc); border: 1px solid #2160aa; }");
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 12);
    root->setSpacing(10);
    auto* title = new QLabel("模拟考试设置", this);
    title->setObjectName("TitleStrip");
    title->setFont(tessaro::ui::look::sans(15, true));
    title->setStyleSheet("color: white; padding: 5px 12px; background: qlineargradient(x1:0, "
                         "y1:0, x2:1, y2:0, stop:0 #1d4f8f, stop:1 #5c98de);");
    root->addWidget(title);

    auto* form = new QGridLayout;
    form->setContentsMargins(20, 4, 20, 0);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(12);
    m_leastMarkBox = new QCheckBox("保留试卷最低分数", this);
    m_leastMarkBox->setObjectName("suiCheckBox1");
    m_timeBox = new QCheckBox("模拟考试答题时间", this);
    m_timeBox->setObjectName("suiCheckBox2");
    m_leastMark = numberEdit("suiNumberEdit1", "保留试卷最低分数", "与试卷总分数相关");
    m_minutes = numberEdit("suiNumberEdit2", "模拟考试答题时间", "（单位：分钟）");
    const std::array<std::tuple<QCheckBox*, QLineEdit*, const char*, const char*>, 2> rows = {
        {{m_leastMarkBox, m_leastMark, "分", "与试卷总分数相关"},
         {m_timeBox, m_minutes, "分钟", "（单位：分钟）"}}};
    for (int i = 0; i < 2; ++i) {
        auto [box, edit, unit, hint] = rows[i];
        box->setFont(tessaro::ui::look::songti(15, true));
        connect(box, &QCheckBox::toggled, this, [this] { suiCheckBoxClick(); });
        form->addWidget(box, i, 0);
        form->addWidget(edit, i, 1);
        form->addWidget(new QLabel(unit, this), i, 2);
        auto* note = new QLabel(hint, this);
        note->setStyleSheet("color: #44556b;");
        form->addWidget(note, i, 3);
    }
    connect(m_leastMark, &QLineEdit::textEdited, this,
            [this](const QString& text) { guarded([&] { suiNumberEdit1Change(text); }); });
    connect(m_minutes, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setMinutesText(text.toStdString()); });
    root->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 0, 20, 0);
    buttons->addStretch(1);
    m_defaults = new ShapeButton("默认", this);
    m_defaults->setObjectName("suiButton1");
    m_defaults->setAccessibleName("默认");
    m_defaults->setToolTip("先选择要恢复默认值的项");
    m_defaults->setEnabled(false);
    m_close = new ShapeButton("关闭", this);
    m_close->setObjectName("suiButton2");
    m_close->setAccessibleName("关闭");
    m_close->setToolTip("保存后退出本界面");
    for (ShapeButton* button : {m_defaults, m_close}) {
        button->setAutoDefault(false);
        button->setFixedSize(76, 30);
        buttons->addWidget(button);
    }
    connect(m_defaults, &QPushButton::clicked, this, [this] { suiButton1Click(); });
    connect(m_close, &QPushButton::clicked, this, [this] { guarded([&] { suiButton2Click(); }); });
    root->addLayout(buttons);
    setTabOrder(m_leastMarkBox, m_leastMark);
    setTabOrder(m_leastMark, m_timeBox);
    setTabOrder(m_timeBox, m_minutes);
    setTabOrder(m_minutes, m_defaults);
    setTabOrder(m_defaults, m_close);
}

void ExamSettingsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    adjustSize();
    setFixedSize(size());
    tessaro::ui::centreOnScreen(*this);
    guarded([&] { FormShow(); });
}

void ExamSettingsWindow::FormShow() {
    const bool cut = m_settings.load();
    m_leastMark->setText(qs(m_settings.leastMarkText()));
    m_minutes->setText(qs(m_settings.minutesText()));
    if (cut)
        tellTooHigh();
}

void ExamSettingsWindow::tellTooHigh() {
    tessaro::ui::systemMessage(this, QMessageBox::Information, "提示", "最低分数不能超过总分数！");
    m_leastMark->setFocus();
}

void ExamSettingsWindow::suiNumberEdit1Change(const QString& text) {
    const bool cut = m_settings.setLeastMarkText(text.toStdString());
    if (m_leastMark->text() != qs(m_settings.leastMarkText()))
        m_leastMark->setText(qs(m_settings.leastMarkText()));
    if (cut)
        tellTooHigh();
}

void ExamSettingsWindow::suiCheckBoxClick() {
    m_defaults->setEnabled(
        ExamSettings::defaultsEnabled(m_leastMarkBox->isChecked(), m_timeBox->isChecked()));
}

void ExamSettingsWindow::suiButton1Click() {
    m_settings.applyDefaults(m_leastMarkBox->isChecked(), m_timeBox->isChecked());
    m_leastMark->setText(qs(m_settings.leastMarkText()));
    m_minutes->setText(qs(m_settings.minutesText()));
}

void ExamSettingsWindow::suiButton2Click() {
    if (!m_settings.save())
        tessaro::ui::systemMessage(this, QMessageBox::Critical, "警告", "保存设置失败！");
    accept();
}

void ExamSettingsWindow::mousePressEvent(QMouseEvent* event) {
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void ExamSettingsWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

} // namespace tessaro::exam::ui
