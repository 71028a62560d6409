#pragma once

#include "planning/ReviewStatistics.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning::ui {

/// "复习统计": true retention by day, week or month, the questions due on each of the next 30
/// days, and the estimated knowledge (the sum of the questions' recall probabilities today).
class ReviewStatsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReviewStatsWindow(store::DataModule& module, QWidget* parent = nullptr);

private:
    void showRetention(int periodIndex);

    ReviewStatistics m_statistics;
    QComboBox* m_period = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_dueTotal = nullptr;
    QLabel* m_knowledge = nullptr;
};

} // namespace tessaro::planning::ui
