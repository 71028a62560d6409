#pragma once

#include "upgrade/UpgradeSession.h"

#include <QDialog>
#include <memory>

class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::ui {
class ProgressScope;
class ShapeButton;
} // namespace tessaro::ui

namespace tessaro::upgrade::ui {

/// Tfrmstxz, "题库升级": the learner picks an update file and merges it into the bank. The
/// checks and the merge are the session's; this window shows their reports.
class UpgradeWindow : public QDialog {
    Q_OBJECT
public:
    explicit UpgradeWindow(store::DataModule& module, QWidget* parent = nullptr);
    ~UpgradeWindow() override;

    UpgradeSession& session() { return m_session; }

    /// The file dialog of the folder button; built on first use and kept with the window.
    QFileDialog& openDialog();

    void FormShow();
    void SpeedButton1Click();
    void epFocusButton1Click();

    /// While an upgrade runs, closing the window (Esc) cancels it instead.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildPathRow();
    void buildButtons();
    void setTabOrder();
    void showStep(store::MergeStep step);
    void showProgress(const QString& text);
    /// Runs the job to its end while the window stays live, showing its steps.
    void runJob(UpgradeJob& job);

    UpgradeSession m_session;
    QLabel* m_label = nullptr;
    QGroupBox* m_group = nullptr;
    QRadioButton* m_local = nullptr;
    QLineEdit* m_path = nullptr;
    QToolButton* m_folder = nullptr;
    tessaro::ui::ShapeButton* m_start = nullptr;
    tessaro::ui::ShapeButton* m_close = nullptr;
    QFileDialog* m_dialog = nullptr;
    std::unique_ptr<tessaro::ui::ProgressScope> m_progress;
    UpgradeJob* m_job = nullptr; // the upgrade running, while it runs
};

} // namespace tessaro::upgrade::ui
