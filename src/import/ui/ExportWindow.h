#pragma once

#include <QDialog>
#include <QString>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::ui {
class ShapeButton;
}

namespace tessaro::importing {
struct ExportChoices;
}

namespace tessaro::importing::ui {

/// TFrmExport, "导出试题": the wrong-question book ("错题本") as a Word document to read or
/// print, or the questions of a chapter or the learner's own questions in the import template
/// (.xlsx, .csv) or as GIFT. A new file is made in the chosen folder, never replacing one, and
/// handed to the desktop to open; nothing in the bank changes.
class ExportWindow : public QDialog {
    Q_OBJECT
public:
    /// chapterCode: the chapter to offer first (the navigator's current one), or empty.
    ExportWindow(store::DataModule& module, const std::string& chapterCode = {},
                 QWidget* parent = nullptr);

    /// What the controls say now.
    ExportChoices choices() const;
    /// The folder dialog, built on first use and kept with the window (tests answer it).
    QFileDialog& folderDialog();
    /// The last file made, or empty.
    const QString& savedFile() const { return m_saved; }

    void exportClick();

private:
    void buildControls();
    void addChapters(const std::string& chapterCode);
    void whatChanged();
    void formatChanged();

    store::DataModule& m_module;
    QComboBox* m_what = nullptr;
    QComboBox* m_chapter = nullptr;
    QCheckBox* m_sinceOn = nullptr;
    QDateEdit* m_since = nullptr;
    QLabel* m_timesCaption = nullptr;
    QSpinBox* m_times = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_placement = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_folder = nullptr;
    QToolButton* m_browse = nullptr;
    QLabel* m_result = nullptr;
    tessaro::ui::ShapeButton* m_export = nullptr;
    tessaro::ui::ShapeButton* m_close = nullptr;
    QFileDialog* m_folderDialog = nullptr;
    QString m_saved;
};

} // namespace tessaro::importing::ui
