#pragma once

#include "planning/ChartSeries.h"
#include "planning/ChartState.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QChart;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning::ui {

class DepthChartView;

/// Tfrmchart "成绩统计图": the spread of the questions over the chapters (pie), how often they
/// were answered and answered wrongly (bars) and how far each chapter has got (bars in
/// percent); the chart shown can be printed or saved as a picture.
class ChartWindow : public QDialog {
    Q_OBJECT
public:
    ChartWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                QWidget* parent = nullptr);

    const ChartState& state() const { return m_state; }
    /// The chart of the page shown.
    DepthChartView* currentView() const;
    /// Renders the chart shown on white and saves it; BMP unless the name ends in ".png".
    bool savePicture(const QString& fileName) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QGroupBox* buildKindGroup();
    QGroupBox* buildLegendGroup();
    QGroupBox* buildStyleGroup();
    void buildCharts();
    void FormShow();
    void fillPage(int page);
    void fillFrequency();
    void fillDistribution();
    void fillProgress();
    void applyLayout();
    void RadioGroup1Click(int item);
    void applyOptions(int page);
    void showOptions();
    void placeTotal();
    /// Shows the chart's data as a table in place of the picture, or the picture again.
    void showData(bool shown);
    void epFocusButton1Click();
    void epFocusButton3Click();

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    ChartState m_state;
    bool m_shown = false;
    ChartSeries m_series;
    std::array<bool, 3> m_filled{};
    QStackedWidget* m_pages = nullptr;
    std::array<DepthChartView*, 3> m_views{};
    QLabel* m_totalCaption = nullptr;
    QLabel* m_total = nullptr;
    QGroupBox* m_kindGroup = nullptr;
    QGroupBox* m_legendGroup = nullptr;
    QGroupBox* m_styleGroup = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QButtonGroup* m_positions = nullptr;
    QCheckBox* m_depth = nullptr;
    QCheckBox* m_marks = nullptr;
    QCheckBox* m_legend = nullptr;
    QPushButton* m_settings = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_dataButton = nullptr;
    QTableWidget* m_data = nullptr;
    bool m_dataShown = false;
};

} // namespace tessaro::planning::ui
