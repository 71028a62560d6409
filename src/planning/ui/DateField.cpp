#include "DateField.h"

#include "store/Clock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace tessaro::planning::ui {

DateField::DateField(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText("yyyy-mm-dd");
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression("\\d{0,4}(-\\d{0,2}(-\\d{0,2})?)?"), m_edit));
    row->addWidget(m_edit, 1);
    m_button = new QToolButton(this);
    m_button->setText("▾");
    m_button->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &DateField::popUp);
    setFocusProxy(m_edit);
}

QString DateField::isoDate() const {
    const QDate date = QDate::fromString(m_edit->text().trimmed(), "yyyy-MM-dd");
    return date.isValid() ? date.toString("yyyy-MM-dd") : QString();
}

void DateField::setIsoDate(const QString& iso) {
    const QDate date = QDate::fromString(iso.left(10), "yyyy-MM-dd");
    m_edit->setText(date.isValid() ? date.toString("yyyy-MM-dd") : QString());
}

void DateField::popUp() {
    if (m_calendar)
        return;
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName("DateEdit1Calendar");
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setAttribute(Qt::WA_DeleteOnClose);
    m_calendar->setGridVisible(true);
    const QDate current = QDate::fromString(isoDate(), "yyyy-MM-dd");
    m_calendar->setSelectedDate(
        current.isValid()
            ? current
            : QDate::fromString(QString::fromStdString(store::today()), "yyyy-MM-dd"));
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        m_edit->setText(date.toString("yyyy-MM-dd"));
        m_calendar->close();
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
        m_edit->setText(date.toString("yyyy-MM-dd"));
        m_calendar->close();
    });
    connect(m_calendar, &QObject::destroyed, this, [this] { m_calendar = nullptr; });
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

} // namespace tessaro::planning::ui
