#pragma once

#include "points/RelatedPoints.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <string>

class QLabel;
class QListWidget;
class QSplitter;
class QTextEdit;
class QWidget;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::ui {
class ShapeButton;
}

namespace tessaro::points::ui {

/// TfrmAnswFagui, "相关考点": the articles one question refers to, the text of the selected one
/// and, above them, the catalogue entry it belongs to.
class RelatedPointsWindow : public QDialog {
    Q_OBJECT
public:
    RelatedPointsWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                        QWidget* parent = nullptr);

    /// Loads the question's articles; false when it names none (the window is then not shown).
    bool LoadPoints(const std::string& questionId);
    const RelatedPoints& points() const { return m_points; }

private:
    void build();
    void applyLayout();
    void ListBox1Click();
    void showSelected();

    const tessaro::ui::AppContext& m_context;
    RelatedPoints m_points;
    QLabel* m_heading = nullptr;
    QSplitter* m_splitter = nullptr;
    QListWidget* m_list = nullptr;
    QTextEdit* m_text = nullptr;
    QWidget* m_bottom = nullptr;
    tessaro::ui::ShapeButton* m_close = nullptr;
};

/// Opens the related points of a question modally over its owner, when the question names any;
/// returns whether the window was shown. For the "考点" buttons of the practice and exam windows.
bool showRelatedPoints(QWidget* owner, store::DataModule& module,
                       const tessaro::ui::AppContext& context, const std::string& questionId);

} // namespace tessaro::points::ui
