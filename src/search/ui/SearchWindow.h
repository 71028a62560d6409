#pragma once

#include "search/SearchSession.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::practice::ui {
class PracticeWindow;
}
namespace tessaro::points::ui {
class PointBrowserWindow;
}
namespace tessaro::ui {
class ShapeButton;
}

namespace tessaro::search::ui {

/// TFrmSearch: finds questions, explanations, notes and knowledge points by a few characters of
/// their text as the learner types. A found question opens in a practice run over the questions
/// found, a found knowledge point in the knowledge-point browser. Drawn from a SearchSession.
class SearchWindow : public QDialog {
    Q_OBJECT
public:
    SearchWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                 QWidget* parent = nullptr);

    /// Tests reach the windows a result opens through these hooks before they are shown.
    static void setPracticeHook(std::function<void(practice::ui::PracticeWindow&)> hook);
    static void setBrowserHook(std::function<void(points::ui::PointBrowserWindow&)> hook);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void applyLayout();
    void runSearch();
    void showResults();
    void enterResults();
    void openItem(QTreeWidgetItem* item);
    void openQuestion(std::size_t index);
    void openArticle(std::size_t index);

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    SearchSession m_session;
    QLineEdit* m_edit = nullptr;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_results = nullptr;
    tessaro::ui::ShapeButton* m_open = nullptr;
    tessaro::ui::ShapeButton* m_close = nullptr;
    QTimer* m_typing = nullptr;
};

} // namespace tessaro::search::ui
