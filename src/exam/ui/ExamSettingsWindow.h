#pragma once

#include "exam/ExamSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::ui {
class ShapeButton;
}

namespace tessaro::exam::ui {

/// TFrmEset: the pass mark and the time limit of the mock examination, drawn from
/// ExamSettings. Only "关闭" saves; closing the window any other way keeps the stored values.
class ExamSettingsWindow : public QDialog {
    Q_OBJECT
public:
    /// The pass mark shown and saved is that of a paper kind.
    ExamSettingsWindow(store::DataModule& module, int paperKind, QWidget* parent = nullptr);

    ExamSettings& settings() { return m_settings; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void build();
    QLineEdit* numberEdit(const char* name, const QString& accessible, const QString& hint);
    void FormShow();
    void tellTooHigh();
    void suiNumberEdit1Change(const QString& text);
    void suiCheckBoxClick();
    void suiButton1Click();
    void suiButton2Click();

    ExamSettings m_settings;
    bool m_shown = false;
    QPoint m_dragOffset;
    QLineEdit *m_leastMark = nullptr, *m_minutes = nullptr;
    QCheckBox *m_leastMarkBox = nullptr, *m_timeBox = nullptr;
    tessaro::ui::ShapeButton *m_defaults = nullptr, *m_close = nullptr;
};

} // namespace tessaro::exam::ui
