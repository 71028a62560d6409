/*
 * Declares the records dialog. It holds the data module and the app context by reference, so both
 * must outlive it. It owns its ExamRecords by value and keeps pointers to child widgets that build
 * sets during construction.
 */
#pragma once

#include "exam/ExamRecords.h"
#include "ui/AppContext.h"

#include <QDialog>

class QLCDNumber;
class QLabel;
class QTableWidget;
class QToolButton;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::ui {
class ShapeButton;
}

namespace tessaro::exam::ui {

/// TFrmCheck ("查阅试卷"): the kept papers with score and time, three figures, and the
/// commands to reopen a paper for review and to delete one, drawn from ExamRecords.
class RecordsWindow : public QDialog {
    Q_OBJECT
public:
    RecordsWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                  QWidget* parent = nullptr);

    // Gives callers direct access to the model; the grid shows changes only once it is next
    // refilled.
    ExamRecords& records() { return m_records; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildFigures();
    QToolButton* speedButton(const char* name, const char* caption, void (RecordsWindow::*slot)());
    tessaro::ui::ShapeButton* hiddenButton(const char* name, const char* caption,
                                           void (RecordsWindow::*slot)());
    void applyLayout();
    void FormShow();
    void fillGrid();
    int currentIndex() const;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    ExamRecords m_records;
    // Set by the first showEvent so that layout and loading run only once.
    bool m_laidOut = false;
    QLabel *m_image1 = nullptr, *m_image2 = nullptr;
    QTableWidget* m_grid = nullptr;
    QLCDNumber *m_taken = nullptr, *m_passed = nullptr, *m_average = nullptr;
    QLabel* m_tip = nullptr;
    tessaro::ui::ShapeButton* m_openHidden = nullptr;
};

} // namespace tessaro::exam::ui
