#pragma once

#include "points/PointBrowser.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::practice::ui {
class PracticeWindow;
}
namespace tessaro::ui {
class ShapeButton;
}

namespace tessaro::points::ui {

class ArticlePanel;
class CatalogueModel;

/// TfrmLawsFaGui: the knowledge-point catalogue with its counters and, for an opened section,
/// the article view; practice over one article starts here. Drawn from a PointBrowser.
class PointBrowserWindow : public QDialog {
    Q_OBJECT
public:
    PointBrowserWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                       QWidget* parent = nullptr);
    ~PointBrowserWindow() override;

    const PointBrowser& browser() const { return m_browser; }

    /// Shows a found article in its entry's article view; false when it is not in the catalogue.
    bool openArticle(const std::string& entryId, const std::string& ftid);
    /// Tests reach the practice window through this hook before it is shown modally.
    static void setPracticeHook(std::function<void(practice::ui::PracticeWindow&)> hook);

private:
    void build();
    tessaro::ui::ShapeButton* button(const char* name, const char* caption, int left,
                                     void (PointBrowserWindow::*slot)());
    void applyLayout();
    void SetupGrid();
    void LoadCatalogue();
    void SwitchView(bool catalogue);
    void selectGridRow(int row);
    void showArticles();
    void showSelectedArticle();

    void m_btnFindClick();
    void m_btnSelectClick();
    void m_btnMostClick();
    void m_btnQuestionClick();
    void m_btnBackClick();
    void m_btnExitClick();
    void articleClick(int index);

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    PointBrowser m_browser;
    QWidget* m_titleBar = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_body = nullptr;
    QTableView* m_grid = nullptr;
    CatalogueModel* m_model = nullptr;
    ArticlePanel* m_detail = nullptr;
    QWidget* m_strip = nullptr;
    QLineEdit* m_find = nullptr;
    tessaro::ui::ShapeButton *m_btnFind = nullptr, *m_btnSelect = nullptr, *m_btnMost = nullptr;
    tessaro::ui::ShapeButton *m_btnQuestion = nullptr, *m_btnBack = nullptr, *m_btnExit = nullptr;
};

} // namespace tessaro::points::ui
