#pragma once

#include "planning/ReviewTuning.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning::ui {

/// "复习设置": the desired retention and the longest interval of the daily review, each with a
/// line of explanation, and "优化参数" / "撤销优化" for the memory model fitted to the learner's
/// own answers. Retention and interval are stored with "保存".
class ReviewSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReviewSettingsWindow(store::DataModule& module, QWidget* parent = nullptr);

    /// Fits the parameters behind the progress window and says how it went.
    void optimise();
    void undo();
    void save();

private:
    void refresh();

    store::DataModule& m_module;
    ReviewTuning m_tuning;
    QDoubleSpinBox* m_retention = nullptr;
    QSpinBox* m_interval = nullptr;
    QLabel* m_facts = nullptr;
    QPushButton* m_undo = nullptr;
};

/// After a review run: offers a fit once the log has grown by ReviewTuning::kReviewsBetweenFits
/// answers since the last one.
void offerReviewFit(store::DataModule& module);

} // namespace tessaro::planning::ui
