#include "DepthChartView.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>

namespace tessaro::planning::ui {

namespace {

constexpr int kPieRim = 14;

/// The rectangle of one bar in chart coordinates, as Qt Charts lays bars out: each category
/// is one unit wide, the series' bar width is shared by its sets side by side.
QRectF barRect(QChart& chart, QAbstractBarSeries& series, int set, int category, qreal value) {
    const qreal width = series.barWidth();
    const int sets = static_cast<int>(series.count());
    const qreal left = category - width / 2 + set * width / sets;
    const qreal right = left + width / sets;
    const QPointF top = chart.mapToPosition(QPointF(left, value), &series);
    const QPointF bottom = chart.mapToPosition(QPointF(right, 0), &series);
    return QRectF(top, bottom).normalized();
}

void drawBarFaces(QPainter& painter, const QRectF& bar, QSizeF offset, const QColor& colour) {
    const qreal dx = offset.width(), dy = offset.height();
    const QPolygonF topFace{bar.topLeft(), bar.topRight(), bar.topRight() + QPointF(dx, -dy),
                            bar.topLeft() + QPointF(dx, -dy)};
    const QPolygonF sideFace{bar.topRight(), bar.topRight() + QPointF(dx, -dy),
                             bar.bottomRight() + QPointF(dx, -dy), bar.bottomRight()};
    painter.setBrush(colour.lighter(130));
    painter.drawPolygon(topFace);
    painter.setBrush(colour.darker(150));
    painter.drawPolygon(sideFace);
}

} // namespace

DepthChartView::DepthChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setRenderHint(QPainter::Antialiasing);
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    setCacheMode(QGraphicsView::CacheNone);
}

void DepthChartView::setDepth(bool on) {
    if (m_depth == on)
        return;
    m_depth = on;
    updateMargins();
    viewport()->update();
}

void DepthChartView::setBackdrop(const QColor& from, const QColor& to) {
    m_from = from;
    m_to = to;
    viewport()->update();
}

void DepthChartView::setBarColours(QBarSet* set, std::vector<QColor> colours) {
    m_barColours.insert(set, std::move(colours));
    set->setBrush(Qt::NoBrush);
    set->setPen(Qt::NoPen);
}

QSizeF DepthChartView::depthOffset() const {
    if (!m_depth)
        return {};
    // About a third of a category's width, kept between a hint and a clearly visible step.
    const QRectF area = chart()->plotArea();
    qreal categories = 1;
    for (QAbstractSeries* series : chart()->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series);
            bars && !bars->barSets().isEmpty())
            categories = std::max<qreal>(categories, bars->barSets().first()->count());
    const qreal dx = std::clamp(area.width() / categories * 0.3, 3.0, 16.0);
    return {dx, dx * 0.75};
}

void DepthChartView::updateMargins() {
    // Room to the right and above for the walls set back.
    const bool bars = !chart()->series().isEmpty() &&
                      qobject_cast<QAbstractBarSeries*>(chart()->series().first());
    chart()->setMargins(m_depth && bars ? QMargins(10, 22, 26, 10) : QMargins(10, 10, 10, 10));
}

void DepthChartView::resizeEvent(QResizeEvent* event) {
    updateMargins();
    QChartView::resizeEvent(event);
}

void DepthChartView::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->save();
    const QRectF scene = sceneRect();
    QLinearGradient backdrop(scene.bottomLeft(), scene.topRight());
    backdrop.setColorAt(0, m_from);
    backdrop.setColorAt(1, m_to);
    painter->fillRect(rect, Qt::white);
    painter->fillRect(scene, backdrop);
    painter->setRenderHint(QPainter::Antialiasing);
    bool hasBars = false, hasPie = false;
    for (QAbstractSeries* series : chart()->series()) {
        hasBars = hasBars || qobject_cast<QAbstractBarSeries*>(series);
        hasPie = hasPie || qobject_cast<QPieSeries*>(series);
    }
    const QSizeF offset = depthOffset();
    if (hasBars) {
        drawWalls(*painter, offset);
        drawBars(*painter, offset);
    }
    if (hasPie && m_depth)
        drawPieRim(*painter);
    painter->restore();
}

void DepthChartView::drawWalls(QPainter& painter, QSizeF offset) {
    const QRectF area = chart()->plotArea();
    const QPointF back(offset.width(), -offset.height());
    painter.setPen(QPen(QColor(150, 160, 175), 1));
    if (m_depth) {
        const QPolygonF floor{area.bottomLeft(), area.bottomRight(), area.bottomRight() + back,
                              area.bottomLeft() + back};
        const QPolygonF side{area.topLeft(), area.topLeft() + back, area.bottomLeft() + back,
                             area.bottomLeft()};
        painter.setBrush(QColor(205, 212, 222));
        painter.drawPolygon(floor);
        painter.setBrush(QColor(226, 231, 238));
        painter.drawPolygon(side);
    }
    painter.setBrush(Qt::white);
    painter.drawRect(area.translated(back));
}

void DepthChartView::drawBars(QPainter& painter, QSizeF offset) {
    painter.setPen(QPen(QColor(60, 60, 60, 90), 0.5));
    for (QAbstractSeries* series : chart()->series()) {
        auto* bars = qobject_cast<QAbstractBarSeries*>(series);
        if (!bars || !bars->isVisible())
            continue;
        const auto sets = bars->barSets();
        for (int s = 0; s < sets.size(); ++s) {
            const auto colours = m_barColours.value(sets[s]);
            for (int c = 0; c < sets[s]->count(); ++c) {
                const QRectF bar = barRect(*chart(), *bars, s, c, sets[s]->at(c));
                const QColor colour =
                    c < static_cast<int>(colours.size()) ? colours[c] : sets[s]->brush().color();
                if (!colours.empty()) {
                    painter.setBrush(colour);
                    painter.drawRect(bar);
                }
                if (m_depth)
                    drawBarFaces(painter, bar, offset, colour);
            }
        }
    }
}

void DepthChartView::drawPieRim(QPainter& painter) {
    auto* pie = qobject_cast<QPieSeries*>(chart()->series().first());
    for (QAbstractSeries* series : chart()->series())
        if (auto* candidate = qobject_cast<QPieSeries*>(series))
            pie = candidate;
    if (!pie || pie->count() == 0)
        return;
    const QRectF area = chart()->plotArea();
    const qreal radius = std::min(area.width(), area.height()) * pie->pieSize() / 2;
    const QPointF centre(area.left() + area.width() * pie->horizontalPosition(),
                         area.top() + area.height() * pie->verticalPosition());
    const QRectF circle(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    painter.setPen(Qt::NoPen);
    for (int step = kPieRim; step >= 1; --step) {
        for (QPieSlice* slice : pie->slices()) {
            // Qt Charts counts angles clockwise from twelve o'clock, QPainter counter-clockwise
            // from three o'clock in sixteenths of a degree.
            const qreal start = 90 - slice->startAngle() - slice->angleSpan();
            painter.setBrush(slice->brush().color().darker(step == kPieRim ? 190 : 150));
            painter.drawPie(circle.translated(0, step), qRound(start * 16),
                            qRound(slice->angleSpan() * 16));
        }
    }
}

} // namespace tessaro::planning::ui
