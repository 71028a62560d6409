#pragma once

#include "planning/StudyPlan.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning::ui {

class DateField;

/// TFrmplan "学习计划": the daily target by answers or by minutes, the examination day and the
/// countdown to it.
class PlanWindow : public QDialog {
    Q_OBJECT
public:
    explicit PlanWindow(store::DataModule& module, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void FormShow();
    void SeSkinRadioGroup1Click(int item);
    void SpeedButton1Click();
    void showEntry();
    void showCountdown();
    void enableFields();
    PlanEntry typed() const;

    StudyPlan m_plan;
    QLabel* m_heading = nullptr;
    QLabel* m_days = nullptr;
    QLabel* m_unit = nullptr;
    DateField* m_date = nullptr;
    QGroupBox* m_group = nullptr;
    QRadioButton* m_byAnswers = nullptr;
    QRadioButton* m_byMinutes = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_minutes = nullptr;
    QPushButton* m_set = nullptr;
};

} // namespace tessaro::planning::ui
