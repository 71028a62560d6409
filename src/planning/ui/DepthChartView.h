#pragma once

#include <QChartView>
#include <QColor>
#include <QHash>
#include <vector>

class QBarSet;

namespace tessaro::planning::ui {

/// A chart view that paints the chart's backdrop itself: a gradient background, the plot area
/// as a white back wall, bars whose colour changes from bar to bar, and, while the depth effect
/// is on, the third dimension Qt Charts does not draw (walls and floor set back, a top and a
/// side face on every bar, the rim below a pie).
class DepthChartView : public QChartView {
    Q_OBJECT
public:
    explicit DepthChartView(QChart* chart, QWidget* parent = nullptr);

    void setDepth(bool on);
    bool depth() const { return m_depth; }
    /// The background gradient, from the bottom left to the top right.
    void setBackdrop(const QColor& from, const QColor& to);
    /// Paints the bars of a set in one colour each (the set itself is drawn without fill).
    void setBarColours(QBarSet* set, std::vector<QColor> colours);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF depthOffset() const;
    void updateMargins();
    void drawWalls(QPainter& painter, QSizeF offset);
    void drawBars(QPainter& painter, QSizeF offset);
    void drawPieRim(QPainter& painter);

    bool m_depth = true;
    QColor m_from{235, 242, 250};
    QColor m_to{190, 210, 234};
    QHash<QBarSet*, std::vector<QColor>> m_barColours;
};

} // namespace tessaro::planning::ui
