#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning::ui {

/// TFrmRz "日志": the daily study log, newest day first, with the totals over all days.
class LogWindow : public QDialog {
    Q_OBJECT
public:
    LogWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
              QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void FormCreate();
    void applyLayout();
    void fillGrid();

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    QTableWidget* m_grid = nullptr;
    QLabel* m_captions[3] = {};
    QLabel* m_units[2] = {};
    QLabel* m_totals[3] = {};
    QPushButton* m_settings = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_spare = nullptr;
};

} // namespace tessaro::planning::ui
