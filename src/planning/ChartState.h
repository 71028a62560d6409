#pragma once

namespace tessaro::planning {

/// The three charts, in the order of the radio group "统计图类型".
enum class ChartKind { Distribution = 0, Frequency = 1, Progress = 2 };

/// Legend places, in the order of the radio group "图例位置".
enum class LegendPosition { Top = 0, Bottom = 1, Left = 2, Right = 3 };

/// The display style of the chart shown. Every option falls back to its default when the chart
/// kind changes.
struct ChartOptions {
    bool depth = true;
    bool marks = true;
    bool legend = true;
    LegendPosition position = LegendPosition::Top;

    /// The legend position can be chosen only while the legend shows.
    bool positionEnabled() const { return legend; }
    /// Top of the pie's total label: 400, or 30 pixels higher with the legend at the bottom.
    int totalLabelTop() const { return position == LegendPosition::Bottom ? 370 : 400; }
    friend bool operator==(const ChartOptions&, const ChartOptions&) = default;
};

/// The chart window's choice of chart and its style.
class ChartState {
public:
    ChartKind kind() const { return m_kind; }
    const ChartOptions& options() const { return m_options; }
    /// The notebook page of the chart shown: 0 frequency, 1 distribution, 2 progress.
    int page() const;

    void choose(ChartKind kind);
    void setDepth(bool on) { m_options.depth = on; }
    void setMarks(bool on) { m_options.marks = on; }
    void setLegend(bool on) { m_options.legend = on; }
    void setPosition(LegendPosition position) { m_options.position = position; }

private:
    ChartKind m_kind = ChartKind::Frequency;
    ChartOptions m_options;
};

} // namespace tessaro::planning
