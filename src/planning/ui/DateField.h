#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace tessaro::planning::ui {

/// A date field with a calendar button: the text shows the day as "yyyy-MM-dd" (or nothing),
/// the button pops up a calendar to pick another day. Typed text that is no date is ignored.
class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    /// The day as ISO text, empty when none is set.
    QString isoDate() const;
    void setIsoDate(const QString& iso);
    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    /// The calendar while it is popped up, else null.
    QCalendarWidget* calendar() const { return m_calendar; }
    void popUp();

private:
    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace tessaro::planning::ui
