#pragma once

#include <QChartView>
#include <QColor>
#include <vector>

class QLineSeries;
class QValueAxis;

namespace tessaro::planning::ui {

/// A chart whose frame (title, value axis, grid) Qt Charts lays out and whose points the view
/// paints itself: bars or pie slices with their marks, a legend, a gradient background, and a
/// depth effect Qt Charts does not offer (walls and floor set back and a top and a side face on
/// every bar; a rim below the pie). Painting the points directly keeps a syllabus of thousands
/// of chapters quick to show, where one graphics item per bar, mark and legend entry is not.
class DepthChartView : public QChartView {
    Q_OBJECT
public:
    /// One bar series; bars take the series colour unless a colour per bar is given.
    struct BarSeries {
        QString title;
        QColor colour;
        std::vector<qreal> values;
        std::vector<QColor> barColours;
    };
    struct Slice {
        QString label;
        qreal value = 0;
        QColor colour;
    };
    struct LegendEntry {
        QColor colour;
        QString text;
    };

    explicit DepthChartView(QChart* chart, QWidget* parent = nullptr);

    /// The chart's title, drawn centred at the top (lines separated by "\n").
    void setTitle(const QString& title, const QFont& font, const QColor& colour);
    const QString& title() const { return m_title; }

    /// Bar series drawn side by side in each category, over a value axis with a title.
    void setBars(std::vector<BarSeries> series, const QString& valueTitle, qreal top);
    /// Pie slices; marks show the label and the share in percent.
    void setPie(std::vector<Slice> slices);
    const std::vector<BarSeries>& bars() const { return m_bars; }
    const std::vector<Slice>& slices() const { return m_slices; }

    void setDepth(bool on);
    bool depth() const { return m_depth; }
    void setMarksShown(bool shown);
    bool marksShown() const { return m_marks; }
    /// The legend rows (at most the first maxRows points or series).
    void setLegend(std::vector<LegendEntry> entries);
    const std::vector<LegendEntry>& legend() const { return m_legend; }
    void setLegendShown(bool shown, Qt::Alignment alignment);
    bool legendShown() const { return m_legendShown; }
    Qt::Alignment legendAlignment() const { return m_legendAlignment; }
    /// Where the legend is drawn, in view coordinates; empty when it is hidden.
    QRectF legendRect() const;
    /// Keeps the plot area above a line (the pie's total label stands below it).
    void setPlotBottomLimit(qreal bottom);
    /// The background gradient, from the bottom left to the top right.
    void setBackdrop(const QColor& from, const QColor& to);

    /// The full names of the bars' categories (chapters): each bar is labelled beneath with
    /// its name, cut to the room there, and shows the whole name and its values as a tooltip.
    void setCategories(std::vector<QString> names);
    const std::vector<QString>& categories() const { return m_categories; }
    /// The labels under the bars as drawn: where and what. A label that would cover the one
    /// before it is left out.
    struct CategoryLabel {
        int category;
        QRectF box;
        QString text;
    };
    std::vector<CategoryLabel> categoryLabels() const;
    /// The category under a point of the view, or -1.
    int categoryAt(QPointF point) const;
    /// The tooltip of a category: its full name and the value of each series.
    QString categoryTip(int category) const;

    /// Where a bar stands, in chart coordinates.
    QRectF barRect(int series, int category) const;
    /// The text of a pie slice's mark.
    static QString sliceMark(const Slice& slice, qreal total);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    qreal categoryLabelHeight() const;
    void drawCategoryLabels(QPainter& painter) const;
    QSizeF depthOffset() const;
    QRectF barRect(int series, int category, QPointF origin, QPointF unit) const;
    qreal titleBottom() const;
    QSizeF legendSize() const;
    int legendColumns() const;
    void layOut();
    void drawWalls(QPainter& painter, QSizeF offset) const;
    void drawBarSeries(QPainter& painter, QSizeF offset) const;
    void drawBarMarks(QPainter& painter) const;
    QRectF pieCircle() const;
    void drawPie(QPainter& painter) const;
    void drawRimPart(QPainter& painter, const QRectF& circle, qreal from, qreal to,
                     const QColor& colour) const;
    void drawPieMarks(QPainter& painter) const;
    void drawLegend(QPainter& painter) const;

    QString m_title;
    QFont m_titleFont;
    QColor m_titleColour;
    bool m_depth = true;
    bool m_marks = true;
    QColor m_from{235, 242, 250};
    QColor m_to{190, 210, 234};
    std::vector<BarSeries> m_bars;
    std::vector<Slice> m_slices;
    QLineSeries* m_frame = nullptr;
    std::vector<QString> m_categories;
    std::vector<LegendEntry> m_legend;
    bool m_legendShown = true;
    Qt::Alignment m_legendAlignment = Qt::AlignTop;
    qreal m_plotBottomLimit = 0;
};

} // namespace tessaro::planning::ui
