#pragma once

#include "authoring/PointPicker.h"
#include "store/PointCatalogueStore.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::authoring::ui {

/// TFrmSelectFG ("欢迎"): page 0 picks knowledge points of one catalogue entry, page 1 shows the
/// usage notes of the authoring windows.
class PickerWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { PickerPage = 0, NotesPage = 1 };

    /// callerPoints and existing are read on the picker page only.
    PickerWindow(store::DataModule& module, Page page, PickerMode mode,
                 std::vector<std::string> callerPoints, int existing, QWidget* parent = nullptr);

    const PointPicker& picker() const { return m_picker; }
    /// The usage notes, line by line.
    static QStringList usageNotes();

private:
    QWidget* buildPickerPage();
    QWidget* buildNotesPage();
    void fillArticles();
    void ComboBox1Change(int index);
    void CheckListBox1ClickCheck(QListWidgetItem* item);
    void epEfButton1Click();

    store::PointCatalogueStore m_store;
    PointPicker m_picker;
    QStackedWidget* m_pages = nullptr;
    QComboBox* m_entries = nullptr;
    QListWidget* m_articles = nullptr;
    bool m_filling = false;
};

} // namespace tessaro::authoring::ui
