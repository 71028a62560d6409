#include "DepthChartView.h"

#include "planning/ChartSeries.h"
#include "ui/Look.h"

#include <QHelpEvent>
#include <QLineSeries>
#include <QPainter>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaro::planning::ui {

namespace {

constexpr qreal kBarWidth = 0.6;
constexpr qreal kPieSize = 0.72;
constexpr int kPieRim = 14;
constexpr int kLegendRow = 15;
constexpr int kLegendRowsAcross = 3;
constexpr qreal kAxisRoom = 62;

void drawBarFaces(QPainter& painter, const QRectF& bar, QSizeF offset, const QColor& colour) {
    const QPointF back(offset.width(), -offset.height());
    painter.setBrush(colour.lighter(130));
    painter.drawPolygon(
        QPolygonF{bar.topLeft(), bar.topRight(), bar.topRight() + back, bar.topLeft() + back});
    painter.setBrush(colour.darker(150));
    painter.drawPolygon(QPolygonF{bar.topRight(), bar.topRight() + back, bar.bottomRight() + back,
                                  bar.bottomRight()});
}

/// Slices start at twelve o'clock and run clockwise; QPainter counts sixteenths of a degree
/// counter-clockwise from three o'clock.
void paintSlice(QPainter& painter, const QRectF& circle, qreal start, qreal span) {
    painter.drawPie(circle, qRound((90 - start - span) * 16), qRound(span * 16));
}

} // namespace

DepthChartView::DepthChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setRenderHint(QPainter::Antialiasing);
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->hide();
    // The backdrop follows the look the window opens in.
    m_from = tessaro::ui::look::fill(m_from);
    m_to = tessaro::ui::look::fill(m_to);
}

void DepthChartView::setTitle(const QString& title, const QFont& font, const QColor& colour) {
    m_title = title;
    m_titleFont = font;
    m_titleColour = colour;
    layOut();
}

void DepthChartView::setBars(std::vector<BarSeries> series, const QString& valueTitle, qreal top) {
    m_bars = std::move(series);
    const int categories = m_bars.empty() ? 0 : static_cast<int>(m_bars.front().values.size());
    auto* bottom = new QValueAxis;
    bottom->setRange(-0.5, std::max(categories, 1) - 0.5);
    bottom->setVisible(false);
    auto* left = new QValueAxis;
    left->setTitleText(valueTitle);
    QFont titleFont = chart()->legend()->font();
    titleFont.setBold(true);
    left->setTitleFont(titleFont);
    left->setLabelFormat("%d");
    left->setRange(0, top);
    left->applyNiceNumbers();
    left->setGridLineVisible(false);
    m_frame = new QLineSeries;
    m_frame->append(-0.5, 0);
    m_frame->append(std::max(categories, 1) - 0.5, top);
    m_frame->setPen(Qt::NoPen);
    chart()->addSeries(m_frame);
    chart()->addAxis(bottom, Qt::AlignBottom);
    chart()->addAxis(left, Qt::AlignLeft);
    m_frame->attachAxis(bottom);
    m_frame->attachAxis(left);
    layOut();
}

void DepthChartView::setCategories(std::vector<QString> names) {
    m_categories = std::move(names);
    layOut();
}

qreal DepthChartView::categoryLabelHeight() const {
    return m_categories.empty() ? 0 : QFontMetrics(chart()->legend()->font()).height() + 6;
}

std::vector<DepthChartView::CategoryLabel> DepthChartView::categoryLabels() const {
    std::vector<CategoryLabel> labels;
    if (!m_frame || m_bars.empty() || m_categories.empty())
        return labels;
    const QFontMetrics metrics(chart()->legend()->font());
    const QPointF origin = chart()->mapToPosition(QPointF(0, 0), m_frame);
    const QPointF unit = chart()->mapToPosition(QPointF(1, 1), m_frame) - origin;
    const qreal room = std::abs(unit.x()) - 4;
    const int character = std::max(1, metrics.horizontalAdvance(QChar(0x4E2D))); // 中
    const int characters = static_cast<int>(room / character);
    const int count = std::min<int>(static_cast<int>(m_categories.size()),
                                    static_cast<int>(m_bars.front().values.size()));
    qreal lastRight = -1e9;
    for (int c = 0; c < count; ++c) {
        const std::string full = m_categories[c].toStdString();
        QString text = QString::fromStdString(shortLabel(full, characters));
        while (!text.isEmpty() && metrics.horizontalAdvance(text) > room)
            text = QString::fromStdString(shortLabel(full, static_cast<int>(text.size()) - 1));
        if (text.isEmpty())
            continue;
        const qreal width = metrics.horizontalAdvance(text) + 2;
        const QRectF box(origin.x() + c * unit.x() - width / 2, origin.y() + 4, width,
                         metrics.height());
        if (box.left() < lastRight)
            continue;
        lastRight = box.right();
        labels.push_back({c, box, text});
    }
    return labels;
}

int DepthChartView::categoryAt(QPointF point) const {
    if (!m_frame || m_bars.empty())
        return -1;
    const QRectF area = chart()->plotArea();
    if (point.y() < area.top() - 20 || point.y() > area.bottom() + categoryLabelHeight())
        return -1;
    const QPointF origin = chart()->mapToPosition(QPointF(0, 0), m_frame);
    const QPointF unit = chart()->mapToPosition(QPointF(1, 1), m_frame) - origin;
    if (unit.x() <= 0)
        return -1;
    const int category = static_cast<int>(std::floor((point.x() - origin.x()) / unit.x() + 0.5));
    const int count = static_cast<int>(m_bars.front().values.size());
    return category >= 0 && category < count ? category : -1;
}

QString DepthChartView::categoryTip(int category) const {
    if (category < 0 || m_bars.empty() ||
        category >= static_cast<int>(m_bars.front().values.size()))
        return {};
    QStringList lines;
    if (category < static_cast<int>(m_categories.size()))
        lines << m_categories[category];
    for (const BarSeries& series : m_bars)
        lines << QString("%1：%2").arg(series.title).arg(series.values[category]);
    return lines.join('\n');
}

bool DepthChartView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = categoryTip(categoryAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QChartView::viewportEvent(event);
}

void DepthChartView::setPie(std::vector<Slice> slices) {
    m_slices = std::move(slices);
    layOut();
    viewport()->update();
}

void DepthChartView::setDepth(bool on) {
    m_depth = on;
    layOut();
    viewport()->update();
}

void DepthChartView::setMarksShown(bool shown) {
    m_marks = shown;
    viewport()->update();
}

void DepthChartView::setLegend(std::vector<LegendEntry> entries) {
    m_legend = std::move(entries);
    layOut();
}

void DepthChartView::setLegendShown(bool shown, Qt::Alignment alignment) {
    m_legendShown = shown;
    m_legendAlignment = alignment;
    layOut();
    viewport()->update();
}

void DepthChartView::setPlotBottomLimit(qreal bottom) {
    m_plotBottomLimit = bottom;
    layOut();
}

void DepthChartView::setBackdrop(const QColor& from, const QColor& to) {
    m_from = from;
    m_to = to;
    viewport()->update();
}

void DepthChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    layOut();
}

qreal DepthChartView::titleBottom() const {
    const QFontMetrics title(m_titleFont);
    return 12 + title.height() * (m_title.count('\n') + 1);
}

int DepthChartView::legendColumns() const {
    const bool across = m_legendAlignment & (Qt::AlignTop | Qt::AlignBottom);
    const int rows = static_cast<int>(m_legend.size());
    return across ? std::max(1, (rows + kLegendRowsAcross - 1) / kLegendRowsAcross) : 1;
}

QSizeF DepthChartView::legendSize() const {
    const QFontMetrics metrics(chart()->legend()->font());
    int widest = 0;
    for (const LegendEntry& entry : m_legend)
        widest = std::max(widest, metrics.horizontalAdvance(entry.text));
    const int columns = legendColumns();
    const int rows = (static_cast<int>(m_legend.size()) + columns - 1) / columns;
    return {columns * (widest + 30.0) + 8, rows * kLegendRow + 8.0};
}

QRectF DepthChartView::legendRect() const {
    if (!m_legendShown || m_legend.empty())
        return {};
    const QSizeF size = legendSize();
    const QRectF area = QRectF(viewport()->rect()).adjusted(10, titleBottom(), -10, -4);
    const QPointF middle = area.center() - QPointF(size.width() / 2, size.height() / 2);
    if (m_legendAlignment & Qt::AlignBottom)
        return {QPointF(middle.x(), area.bottom() - size.height()), size};
    if (m_legendAlignment & Qt::AlignLeft)
        return {QPointF(area.left(), middle.y()), size};
    if (m_legendAlignment & Qt::AlignRight)
        return {QPointF(area.right() - size.width(), middle.y()), size};
    return {QPointF(middle.x(), area.top()), size};
}

void DepthChartView::layOut() {
    QRectF plot = QRectF(viewport()->rect()).adjusted(10, titleBottom(), -10, -10);
    if (m_plotBottomLimit > 0)
        plot.setBottom(std::min(plot.bottom(), m_plotBottomLimit));
    const QRectF legend = legendRect();
    if (!legend.isEmpty()) {
        if (m_legendAlignment & Qt::AlignBottom)
            plot.setBottom(std::min(plot.bottom(), legend.top() - 6));
        else if (m_legendAlignment & Qt::AlignLeft)
            plot.setLeft(legend.right() + 6);
        else if (m_legendAlignment & Qt::AlignRight)
            plot.setRight(legend.left() - 6);
        else
            plot.setTop(legend.bottom() + 6);
    }
    if (m_frame) {
        // Room for the value axis on the left, for the marks above the bars and for the walls
        // set back to the right and above.
        const QSizeF depth = depthOffset() * static_cast<qreal>(m_bars.size());
        plot.adjust(kAxisRoom, 16 + depth.height(), -depth.width() - 4, -categoryLabelHeight());
    }
    chart()->setPlotArea(plot);
    viewport()->update();
}

QSizeF DepthChartView::depthOffset() const {
    if (!m_depth)
        return {};
    if (m_bars.empty())
        return {kPieRim, kPieRim};
    const qreal categories = std::max<qreal>(1, static_cast<qreal>(m_bars.front().values.size()));
    const qreal width = viewport()->width() - 2 * kAxisRoom;
    const qreal dx = std::clamp(width / categories * 0.3, 3.0, 12.0);
    return {dx, dx * 0.75};
}

QRectF DepthChartView::barRect(int series, int category) const {
    // Axis values map linearly onto the plot area, so two points give the whole mapping.
    const QPointF origin = chart()->mapToPosition(QPointF(0, 0), m_frame);
    const QPointF unit = chart()->mapToPosition(QPointF(1, 1), m_frame) - origin;
    return barRect(series, category, origin, unit);
}

QRectF DepthChartView::barRect(int series, int category, QPointF origin, QPointF unit) const {
    const qreal value = m_bars[series].values[category];
    const QPointF top(origin.x() + (category - kBarWidth / 2) * unit.x(),
                      origin.y() + value * unit.y());
    const QPointF bottom(origin.x() + (category + kBarWidth / 2) * unit.x(), origin.y());
    // The series stand one behind the other: the first at the back, the last in front.
    const QSizeF step = depthOffset();
    const qreal back = static_cast<qreal>(m_bars.size()) - 1 - series;
    return QRectF(top, bottom).normalized().translated(back * step.width(), -back * step.height());
}

QString DepthChartView::sliceMark(const Slice& slice, qreal total) {
    const qreal share = total > 0 ? slice.value / total * 100 : 0;
    return QString("%1 %2%").arg(slice.label).arg(share, 0, 'f', 2);
}

void DepthChartView::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->save();
    const QRectF scene = sceneRect();
    QLinearGradient backdrop(scene.bottomLeft(), scene.topRight());
    backdrop.setColorAt(0, m_from);
    backdrop.setColorAt(1, m_to);
    painter->fillRect(rect, tessaro::ui::look::fill(QColor(Qt::white)));
    painter->fillRect(scene, backdrop);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_frame) {
        const QSizeF step = depthOffset();
        drawWalls(*painter, step * static_cast<qreal>(m_bars.size()));
        drawBarSeries(*painter, step);
    }
    if (!m_slices.empty())
        drawPie(*painter);
    painter->restore();
}

void DepthChartView::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(m_titleFont);
    painter->setPen(m_titleColour);
    painter->drawText(QRectF(0, 8, viewport()->width(), titleBottom() - 8),
                      Qt::AlignHCenter | Qt::AlignTop, m_title);
    if (m_marks && m_frame)
        drawBarMarks(*painter);
    drawCategoryLabels(*painter);
    if (m_marks && !m_slices.empty())
        drawPieMarks(*painter);
    drawLegend(*painter);
    painter->restore();
}

void DepthChartView::drawWalls(QPainter& painter, QSizeF offset) const {
    const QRectF area = chart()->plotArea();
    const QPointF back(offset.width(), -offset.height());
    painter.setPen(QPen(tessaro::ui::look::fill(QColor(150, 160, 175)), 1));
    if (m_depth) {
        painter.setBrush(tessaro::ui::look::fill(QColor(205, 212, 222)));
        painter.drawPolygon(QPolygonF{area.bottomLeft(), area.bottomRight(),
                                      area.bottomRight() + back, area.bottomLeft() + back});
        painter.setBrush(tessaro::ui::look::fill(QColor(226, 231, 238)));
        painter.drawPolygon(QPolygonF{area.topLeft(), area.topLeft() + back,
                                      area.bottomLeft() + back, area.bottomLeft()});
    }
    const QRectF wall = area.translated(back);
    painter.setBrush(tessaro::ui::look::fill(QColor(Qt::white)));
    painter.drawRect(wall);
    // Grid lines on the back wall, at the value axis' ticks.
    const auto axes = chart()->axes(Qt::Vertical);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
    if (!axis || axis->tickCount() < 2)
        return;
    painter.setPen(QPen(tessaro::ui::look::fill(QColor(210, 216, 226)), 1, Qt::DashLine));
    for (int tick = 1; tick < axis->tickCount(); ++tick) {
        const qreal y = wall.bottom() - wall.height() * tick / (axis->tickCount() - 1);
        painter.drawLine(QPointF(wall.left(), y), QPointF(wall.right(), y));
    }
}

void DepthChartView::drawBarSeries(QPainter& painter, QSizeF offset) const {
    const QPointF origin = chart()->mapToPosition(QPointF(0, 0), m_frame);
    const QPointF unit = chart()->mapToPosition(QPointF(1, 1), m_frame) - origin;
    painter.setPen(QPen(tessaro::ui::look::fill(QColor(40, 40, 40, 110)), 0.5));
    // Thousands of thin bars are drawn crisp and fast without smoothing.
    painter.setRenderHint(QPainter::Antialiasing, m_bars.front().values.size() < 200);
    for (int s = 0; s < static_cast<int>(m_bars.size()); ++s) {
        const BarSeries& series = m_bars[s];
        for (int c = 0; c < static_cast<int>(series.values.size()); ++c) {
            const QRectF bar = barRect(s, c, origin, unit);
            const QColor colour = c < static_cast<int>(series.barColours.size())
                                      ? series.barColours[c]
                                      : series.colour;
            painter.setBrush(colour);
            painter.drawRect(bar);
            if (m_depth)
                drawBarFaces(painter, bar, offset, colour);
        }
    }
}

void DepthChartView::drawBarMarks(QPainter& painter) const {
    // A mark above each bar; where bars stand closer than their marks are wide, a mark that
    // would cover the previous one of its series is left out.
    painter.setFont(chart()->legend()->font());
    const QFontMetrics metrics(painter.font());
    const QSizeF step = depthOffset();
    const QPointF origin = chart()->mapToPosition(QPointF(0, 0), m_frame);
    const QPointF unit = chart()->mapToPosition(QPointF(1, 1), m_frame) - origin;
    for (int s = 0; s < static_cast<int>(m_bars.size()); ++s) {
        qreal lastRight = -1e9;
        for (int c = 0; c < static_cast<int>(m_bars[s].values.size()); ++c) {
            const QRectF bar = barRect(s, c, origin, unit);
            if (bar.center().x() - step.width() < lastRight)
                continue;
            const QString text = QString::number(m_bars[s].values[c]);
            const qreal width = metrics.horizontalAdvance(text) + 6;
            QRectF box(bar.center().x() + step.width() / 2 - width / 2,
                       bar.top() - step.height() - metrics.height() - 2, width, metrics.height());
            if (box.left() < lastRight)
                continue;
            lastRight = box.right();
            painter.setPen(tessaro::ui::look::fg(QColor(120, 120, 120)));
            painter.setBrush(tessaro::ui::look::fill(QColor(255, 255, 225)));
            painter.drawRect(box);
            painter.setPen(tessaro::ui::look::fg(QColor(28, 38, 52)));
            painter.drawText(box, Qt::AlignCenter, text);
        }
    }
}

QRectF DepthChartView::pieCircle() const {
    const QRectF area = chart()->plotArea().adjusted(0, 0, 0, m_depth ? -kPieRim : 0);
    const qreal radius = std::min(area.width(), area.height()) * kPieSize / 2;
    return QRectF(area.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
}

void DepthChartView::drawPie(QPainter& painter) const {
    qreal total = 0;
    for (const Slice& slice : m_slices)
        total += slice.value;
    if (total <= 0)
        return;
    const QRectF circle = pieCircle();
    painter.setPen(Qt::NoPen);
    if (m_depth) {
        qreal start = 0;
        for (const Slice& slice : m_slices) {
            const qreal span = slice.value / total * 360;
            drawRimPart(painter, circle, start, start + span, slice.colour.darker(160));
            start += span;
        }
    }
    painter.setPen(QPen(QColor(255, 255, 255, 160), 0.8));
    qreal start = 0;
    for (const Slice& slice : m_slices) {
        const qreal span = slice.value / total * 360;
        painter.setBrush(slice.colour);
        paintSlice(painter, circle, start, span);
        start += span;
    }
}

void DepthChartView::drawRimPart(QPainter& painter, const QRectF& circle, qreal from, qreal to,
                                 const QColor& colour) const {
    // Only the lower half of the rim shows (90° to 270°, counted clockwise from twelve o'clock):
    // the arc there and the same arc lowered by the rim's height enclose the slice's side.
    from = std::max<qreal>(from, 90);
    to = std::min<qreal>(to, 270);
    if (to <= from)
        return;
    const qreal radius = circle.width() / 2;
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / 3)));
    QPolygonF side;
    for (int i = 0; i <= steps; ++i) {
        const qreal angle = (from + (to - from) * i / steps) * std::numbers::pi / 180;
        side << circle.center() + QPointF(std::sin(angle), -std::cos(angle)) * radius;
    }
    for (int i = steps; i >= 0; --i)
        side << side[i] + QPointF(0, kPieRim);
    painter.setBrush(colour);
    painter.drawPolygon(side);
}

void DepthChartView::drawPieMarks(QPainter& painter) const {
    qreal total = 0;
    for (const Slice& slice : m_slices)
        total += slice.value;
    if (total <= 0)
        return;
    const QRectF circle = pieCircle();
    const qreal radius = circle.width() / 2;
    painter.setFont(chart()->legend()->font());
    const QFontMetrics metrics(painter.font());
    std::vector<QRectF> drawn;
    qreal start = 0;
    for (const Slice& slice : m_slices) {
        const qreal span = slice.value / total * 360;
        const qreal middle = (start + span / 2) * std::numbers::pi / 180;
        start += span;
        if (slice.value <= 0)
            continue;
        const QPointF direction(std::sin(middle), -std::cos(middle));
        const QPointF rim = circle.center() + direction * radius;
        const QPointF elbow = circle.center() + direction * (radius + 14);
        const bool right = direction.x() >= 0;
        const QString text = sliceMark(slice, total);
        const qreal width = metrics.horizontalAdvance(text) + 8;
        const QRectF box(right ? elbow.x() + 8 : elbow.x() - 8 - width,
                         elbow.y() - metrics.height() / 2.0, width, metrics.height());
        const bool covers =
            std::any_of(drawn.end() - std::min<std::ptrdiff_t>(drawn.size(), 12), drawn.end(),
                        [&](const QRectF& other) { return other.intersects(box); });
        if (covers)
            continue;
        drawn.push_back(box);
        painter.setPen(tessaro::ui::look::fg(QColor(90, 90, 90)));
        painter.drawPolyline(QPolygonF{rim, elbow, elbow + QPointF(right ? 8 : -8, 0)});
        painter.setBrush(tessaro::ui::look::fill(QColor(255, 255, 225)));
        painter.drawRect(box);
        painter.setPen(tessaro::ui::look::fg(QColor(28, 38, 52)));
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

void DepthChartView::drawCategoryLabels(QPainter& painter) const {
    painter.setFont(chart()->legend()->font());
    painter.setPen(tessaro::ui::look::fg(QColor(28, 38, 52)));
    for (const CategoryLabel& label : categoryLabels())
        painter.drawText(label.box, Qt::AlignCenter, label.text);
}

void DepthChartView::drawLegend(QPainter& painter) const {
    const QRectF box = legendRect();
    if (box.isEmpty())
        return;
    painter.setPen(QPen(tessaro::ui::look::fill(QColor(120, 140, 165)), 1));
    painter.setBrush(tessaro::ui::look::fill(QColor(255, 255, 255, 215)));
    painter.drawRect(box);
    painter.setFont(chart()->legend()->font());
    const int columns = legendColumns();
    const int rows = (static_cast<int>(m_legend.size()) + columns - 1) / columns;
    const qreal columnWidth = (box.width() - 8) / columns;
    for (int i = 0; i < static_cast<int>(m_legend.size()); ++i) {
        const QPointF at =
            box.topLeft() + QPointF(4 + (i / rows) * columnWidth, 4 + (i % rows) * kLegendRow);
        painter.setPen(tessaro::ui::look::fg(QColor(60, 60, 60)));
        painter.setBrush(m_legend[i].colour);
        painter.drawRect(QRectF(at + QPointF(3, 2.5), QSizeF(16, 10)));
        painter.setPen(tessaro::ui::look::fg(QColor(28, 38, 52)));
        painter.drawText(QRectF(at + QPointF(24, 0), QSizeF(columnWidth - 26, kLegendRow)),
                         Qt::AlignLeft | Qt::AlignVCenter, m_legend[i].text);
    }
}

} // namespace tessaro::planning::ui
