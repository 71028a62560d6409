#include "PlanWindow.h"

#include "DateField.h"
#include "store/DataModule.h"
#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace tessaro::planning::ui {

namespace {

const QString kByAnswers = "按作题数量制定学习计划      每天                   道题";
const QString kByMinutes = "按作题时间制定学习计划      每天                   分钟";

QLabel* label(const char* name, const QString& text, QPoint at, QWidget* parent) {
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(name);
    widget->move(at);
    widget->adjustSize();
    return widget;
}

QLineEdit* numberField(const char* name, const QString& accessible, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(accessible);
    field->setMaxLength(3);
    field->setAlignment(Qt::AlignRight);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), field));
    return field;
}

/// Left edge, in the radio button, of a field centred in the blank stretch between "每天" and
/// the unit.
int gapLeft(const QRadioButton& radio, const QString& caption, int fieldWidth) {
    QStyleOptionButton option;
    option.initFrom(&radio);
    option.text = caption;
    const int textStart =
        radio.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &radio).left();
    const QFontMetrics metrics(radio.font());
    const int from = metrics.horizontalAdvance(caption.left(caption.indexOf("每天") + 2));
    const int to = metrics.horizontalAdvance(caption.left(caption.lastIndexOf(' ') + 1));
    return textStart + from + (to - from - fieldWidth) / 2;
}

QColor toQColor(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

PlanWindow::PlanWindow(store::DataModule& module, QWidget* parent)
    : QDialog(parent), m_plan(module) {
    setObjectName("TFrmplan");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("学习计划");
    setFixedSize(460, 250);
    build();
}

void PlanWindow::build() {
    setFont(tessaro::ui::look::songti(14));
    m_heading = label("epLabel1", "距离考试还有", {40, 34}, this);
    m_heading->setFont(tessaro::ui::look::songti(20, true));
    m_heading->setStyleSheet("color: #1c2634;");
    m_heading->adjustSize();
    m_days = new QLabel(this);
    m_days->setObjectName("Label1");
    m_days->setGeometry(169, 16, 85, 61);
    m_days->setAlignment(Qt::AlignCenter);
    QFont figure = tessaro::ui::look::sans(47, true);
    figure.setItalic(true);
    m_days->setFont(figure);
    m_unit = label("epLabel2", "天", {266, 34}, this);
    m_unit->setFont(tessaro::ui::look::songti(20, true));
    m_unit->adjustSize();
    label("Label2", "考试日：", {293, 71}, this);
    m_date = new DateField(this);
    m_date->setObjectName("DateEdit1");
    m_date->setAccessibleName("考试日");
    m_date->edit()->setObjectName("DateEdit1Text");
    m_date->edit()->setAccessibleName("考试日");
    m_date->setToolTip("点击右侧按钮-->");
    m_date->button()->setObjectName("DateEdit1Button");
    m_date->button()->setToolTip("点击设置日期");
    m_date->button()->setAccessibleName("点击设置日期");
    m_date->setGeometry(348, 68, 102, 22);

    m_group = new QGroupBox("学习计划", this);
    m_group->setObjectName("SeSkinRadioGroup1");
    m_group->setAccessibleName("学习计划");
    m_group->setGeometry(20, 96, 420, 92);
    m_byAnswers = new QRadioButton(kByAnswers, m_group);
    m_byAnswers->setObjectName("SeSkinRadioGroup1Item0");
    m_byAnswers->setAccessibleName(kByAnswers.simplified());
    m_byAnswers->setGeometry(14, 23, 400, 24);
    m_byMinutes = new QRadioButton(kByMinutes, m_group);
    m_byMinutes->setObjectName("SeSkinRadioGroup1Item1");
    m_byMinutes->setAccessibleName(kByMinutes.simplified());
    m_byMinutes->setGeometry(14, 55, 400, 24);
    connect(m_byAnswers, &QRadioButton::clicked, this, [this] { SeSkinRadioGroup1Click(0); });
    connect(m_byMinutes, &QRadioButton::clicked, this, [this] { SeSkinRadioGroup1Click(1); });

    m_amount = numberField("suiNumberEdit1", "每天道题", this);
    m_minutes = numberField("suiNumberEdit2", "每天分钟", this);
    const int fieldWidth = 40;
    m_amount->setGeometry(m_group->x() + m_byAnswers->x() +
                              gapLeft(*m_byAnswers, kByAnswers, fieldWidth),
                          121, fieldWidth, 21);
    m_minutes->setGeometry(m_group->x() + m_byMinutes->x() +
                               gapLeft(*m_byMinutes, kByMinutes, fieldWidth),
                           153, fieldWidth, 21);

    m_set = new tessaro::ui::ShapeButton("设定", this);
    m_set->setObjectName("SpeedButton1");
    m_set->setAccessibleName("设定");
    m_set->setGeometry(290, 205, 72, 28);
    m_set->setAutoDefault(false);
    connect(m_set, &QPushButton::clicked, this, &PlanWindow::SpeedButton1Click);
    auto* close = new tessaro::ui::ShapeButton("关闭", this);
    close->setObjectName("SpeedButton2");
    close->setAccessibleName("关闭");
    close->setGeometry(367, 205, 72, 28);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    setTabOrder(m_date->edit(), m_date->button());
    setTabOrder(m_date->button(), m_byAnswers);
    setTabOrder(m_byAnswers, m_amount);
    setTabOrder(m_amount, m_byMinutes);
    setTabOrder(m_byMinutes, m_minutes);
    setTabOrder(m_minutes, m_set);
    setTabOrder(m_set, close);
}

void PlanWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    tessaro::ui::centreOnScreen(*this);
}

void PlanWindow::paintEvent(QPaintEvent*) {
    // The background picture: a sky gradient with a light band behind the countdown.
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, tessaro::ui::look::fill(QColor(226, 236, 248)));
    sky.setColorAt(1, tessaro::ui::look::fill(QColor(172, 196, 224)));
    painter.fillRect(rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tessaro::ui::look::fill(QColor(255, 255, 255, 170)), 1));
    painter.setBrush(tessaro::ui::look::fill(QColor(255, 255, 255, 90)));
    painter.drawRoundedRect(QRectF(24, 10, 412, 76), 10, 10);
    painter.setPen(QPen(tessaro::ui::look::fill(QColor(109, 141, 179)), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PlanWindow::FormShow() {
    try {
        m_plan.load();
    } catch (const std::exception& error) {
        tessaro::ui::ShowFailure("study plan", error);
    }
    showEntry();
    showCountdown();
    if (m_plan.amountEnabled())
        m_amount->setFocus();
    else
        m_minutes->setFocus();
}

void PlanWindow::showEntry() {
    const PlanEntry& entry = m_plan.entry();
    m_amount->setText(QString::fromStdString(entry.amount));
    m_minutes->setText(QString::fromStdString(entry.minutes));
    m_date->setIsoDate(QString::fromStdString(entry.examDate));
    (entry.mark == 0 ? m_byAnswers : m_byMinutes)->setChecked(true);
    enableFields();
}

void PlanWindow::showCountdown() {
    const CountdownDisplay display = m_plan.countdown();
    m_heading->setText(QString::fromStdString(display.heading));
    m_heading->adjustSize();
    m_days->setText(QString::fromStdString(display.number));
    QPalette palette = m_days->palette();
    palette.setColor(QPalette::WindowText, tessaro::ui::look::fg(toQColor(display.colour)));
    m_days->setPalette(palette);
    m_days->setVisible(display.numberShown);
    m_unit->setVisible(display.numberShown);
}

void PlanWindow::enableFields() {
    m_date->setEnabled(m_plan.editing());
    m_group->setEnabled(m_plan.editing());
    m_amount->setEnabled(m_plan.amountEnabled());
    m_minutes->setEnabled(m_plan.minutesEnabled());
    m_set->setText(QString::fromStdString(m_plan.buttonCaption()));
    m_set->setAccessibleName(m_set->text());
}

void PlanWindow::SeSkinRadioGroup1Click(int item) {
    m_plan.chooseItem(item);
    enableFields();
    (item == 0 ? m_amount : m_minutes)->setFocus();
}

PlanEntry PlanWindow::typed() const {
    return PlanEntry{m_byMinutes->isChecked() ? 1 : 0, m_amount->text().toStdString(),
                     m_minutes->text().toStdString(), m_date->edit()->text().toStdString()};
}

void PlanWindow::SpeedButton1Click() {
    const bool saving = m_plan.editing();
    std::string refused;
    try {
        refused = m_plan.press(typed());
    } catch (const std::exception& error) {
        tessaro::ui::ShowFailure("study plan", error);
        return;
    }
    if (!refused.empty()) {
        tessaro::ui::systemMessage(this, QMessageBox::Information, "提示",
                                   QString::fromStdString(refused));
        m_date->setFocus();
        return;
    }
    if (saving) {
        showEntry();
        showCountdown();
    } else {
        enableFields();
    }
}

} // namespace tessaro::planning::ui
