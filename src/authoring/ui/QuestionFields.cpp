#include "QuestionFields.h"

#include "AddPoints.h"
#include "AuthoringLook.h"
#include "authoring/QuestionForm.h"
#include "ui/ShapeButton.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace tessaro::authoring::ui {

QuestionFields::QuestionFields(QWidget& window, store::DataModule& module, QuestionForm& form,
                               PickerMode pickerMode, QString limitMessage,
                               const QuestionFieldCaptions& captions)
    : QObject(&window), m_window(window), m_module(module), m_form(form), m_pickerMode(pickerMode),
      m_limitMessage(std::move(limitMessage)) {
    fieldLabel("Label3", captions.countLabel, &window);
    m_count = new QSpinBox(&window);
    m_count->setObjectName("SE_Num");
    m_count->setAccessibleName(captions.countName);
    m_count->setRange(QuestionForm::kMinOptions, QuestionForm::kMaxOptions);
    fieldLabel("Label4", captions.answerLabel, &window);
    m_answer = new QLineEdit(&window);
    m_answer->setObjectName("Edit1");
    m_answer->setAccessibleName(captions.answerName);
    m_answer->setMaxLength(QuestionForm::kMaxAnswerLength);
    fieldLabel("Label5", captions.typeLabel, &window);
    m_type = new QComboBox(&window);
    m_type->setObjectName("ComboBox1");
    m_type->setAccessibleName("题型");
    fieldLabel(captions.pointsLabel, "对应考点：", &window);
    auto* add = new tessaro::ui::ShapeButton("添加考点", &window);
    add->setObjectName("BtnAddFg");
    add->setAccessibleName("添加考点");
    m_add = add;
    m_points = new QListWidget(&window);
    m_points->setObjectName("ListBox1");
    m_points->setAccessibleName("对应考点");
    m_points->setToolTip("点击\"Delete\"键可以删除考点");
    m_points->installEventFilter(this);

    connect(add, &QPushButton::clicked, this, &QuestionFields::addPoints);
    connect(m_type, &QComboBox::activated, this, &QuestionFields::typeChosen);
    connect(m_count, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_showing) {
            m_form.setOptionCount(value);
            m_changed = true;
        }
    });
    connect(m_answer, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.setAnswer(text.toStdString());
        m_changed = true;
        const int at = m_answer->cursorPosition();
        m_answer->setText(QString::fromStdString(m_form.answer()));
        m_answer->setCursorPosition(at);
    });
}

void QuestionFields::fillTypes() {
    const QSignalBlocker block(m_type);
    m_type->clear();
    for (const auto& type : m_form.types())
        m_type->addItem(QString::fromStdString(type.name));
}

void QuestionFields::showForm() {
    m_showing = true;
    m_count->setValue(m_form.optionCount());
    m_count->setEnabled(m_form.optionCountEnabled());
    m_answer->setText(QString::fromStdString(m_form.answer()));
    m_answer->setEnabled(m_form.answerEnabled());
    m_type->setCurrentIndex(m_form.typeIndex());
    m_points->clear();
    for (const auto& line : m_form.points().lines())
        m_points->addItem(QString::fromStdString(line));
    m_showing = false;
}

std::array<QWidget*, 5> QuestionFields::tabChain() const {
    return {m_count, m_answer, m_type, m_add, m_points};
}

void QuestionFields::typeChosen(int index) {
    if (index == m_form.typeIndex())
        return;
    m_form.changeType(index);
    m_changed = true;
    showForm();
}

void QuestionFields::addPoints() {
    if (AddPoints(&m_window, m_module, m_form.points(), m_pickerMode, m_limitMessage)) {
        m_changed = true;
        showForm();
    }
}

bool QuestionFields::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_points && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && m_points->currentRow() >= 0) {
        m_form.points().remove(static_cast<std::size_t>(m_points->currentRow()));
        m_changed = true;
        showForm();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessaro::authoring::ui
