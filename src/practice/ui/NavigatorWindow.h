#pragma once

#include "practice/ChapterNavigator.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QLCDNumber;
class QLabel;
class QModelIndex;
class QTreeView;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::ui {
class ShapeButton;
}

namespace tessaro::authoring::ui {
class EntryWindow;
}

namespace tessaro::practice::ui {

class ChapterRowsModel;
class PracticeWindow;

/// TFrmkmmc: the syllabus with its counters and totals, and the entry to the kinds of practice
/// run: new, wrong, answered and bookmarked questions, each also in recite mode.
class NavigatorWindow : public QDialog {
    Q_OBJECT
public:
    /// The navigator over a subject 1..5 (the menu's "lx" .. "lx5").
    NavigatorWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                    QWidget* parent = nullptr, int subject = 1);
    ~NavigatorWindow() override;

    ChapterNavigator& navigator() { return m_navigator; }
    int subject() const { return m_subject; }
    /// Tests see each practice window after it was loaded, before it is shown.
    static void setPracticeHook(std::function<void(PracticeWindow&)> hook);
    /// Tests see each question-entry window before it is shown.
    static void setEntryHook(std::function<void(authoring::ui::EntryWindow&)> hook);

    /// Starts a practice run from the selected row.
    void startPractice(PracticeMode mode, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void applyLayout();
    void FormShow();
    void showTotals();
    void fillGrid();
    /// Back from a run: the practised chapter's rows and the totals.
    void showPractised();
    void selectRow(int row);
    void SpeedButton5Click();
    /// "导入试题": the import window, then the rows with their new counts.
    void importQuestions();
    void epEfButton4Click();

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    ChapterNavigator m_navigator;
    int m_subject = 1;
    QTreeView* m_grid = nullptr;
    ChapterRowsModel* m_rows = nullptr;
    int m_rowHeight = 26;
    QLCDNumber *m_all = nullptr, *m_ok = nullptr, *m_err = nullptr;
    QLabel* m_score = nullptr;
    QLabel* m_title = nullptr;
    tessaro::ui::ShapeButton* m_guidance = nullptr;
    /// Runs started here begin in recite mode while it is ticked.
    QCheckBox* m_recite = nullptr;
    bool m_practising = false;
    bool m_sized = false;
};

} // namespace tessaro::practice::ui
