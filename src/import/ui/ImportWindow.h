#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::ui {
class ShapeButton;
}

namespace tessaro::importing {
class ImportSession;
}

namespace tessaro::importing::ui {

/// TFrmImport, "导入试题": the learner picks a file, sees what it holds and what cannot be
/// imported, chooses the chapter and imports the rest (or nothing); "导出错题本…" opens the
/// export window. The reading, the preview
/// and the writing are the session's; this window shows them.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    /// chapterCode: the chapter to offer first (the navigator's current one), or empty.
    ImportWindow(store::DataModule& module, const std::string& chapterCode = {},
                 QWidget* parent = nullptr);
    ~ImportWindow() override;

    ImportSession& session() { return *m_session; }
    /// Questions imported while the window was open.
    int importedCount() const { return m_imported; }

    /// The file dialogs, built on first use and kept with the window (tests answer them).
    QFileDialog& openDialog();
    QFileDialog& templateDialog();

    /// Reads a file into the preview, as picking it does.
    void openFile(const QString& path);
    void importClick();
    void templateClick();
    /// "导出错题本…": the export window, over this one.
    void exportClick();

private:
    void buildControls();
    void chapterChanged();
    void showPreview();

    store::DataModule& m_module;
    std::string m_startChapter;
    std::unique_ptr<ImportSession> m_session;
    QLineEdit* m_path = nullptr;
    QToolButton* m_browse = nullptr;
    tessaro::ui::ShapeButton* m_template = nullptr;
    tessaro::ui::ShapeButton* m_export = nullptr;
    QComboBox* m_chapter = nullptr;
    QLineEdit* m_newChapter = nullptr;
    QLabel* m_summaryCaption = nullptr;
    QListWidget* m_summary = nullptr;
    QLabel* m_refusedCaption = nullptr;
    QListWidget* m_refused = nullptr;
    QCheckBox* m_duplicates = nullptr;
    tessaro::ui::ShapeButton* m_import = nullptr;
    tessaro::ui::ShapeButton* m_close = nullptr;
    QFileDialog* m_open = nullptr;
    QFileDialog* m_save = nullptr;
    int m_imported = 0;
};

} // namespace tessaro::importing::ui
