#include "ShapeButton.h"

#include "Accessibility.h"
#include "Look.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace tessaro::ui {

namespace {

/// A solid ring inside the button's edge, in the accent colour, so that the button keyboard
/// focus stands on can be told apart on gradients and on pictures alike.
void paintFocusRing(QPainter& p, const QRectF& box, qreal radius) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look::accent(), 2.0));
    p.drawRoundedRect(box.adjusted(2, 2, -2, -2), std::max(0.0, radius - 2),
                      std::max(0.0, radius - 2));
}

} // namespace

ShapeButton::ShapeButton(QWidget* parent) : ShapeButton(QString(), parent) {}

ShapeButton::ShapeButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Its accessible actions click it, and not through a modal window.
    installAccessibility();
    setCursor(Qt::PointingHandCursor);
    setFont(look::songti(14));
    m_hover = new QVariantAnimation(this);
    m_hover->setDuration(140);
    connect(m_hover, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_hoverLevel = value.toReal();
        update();
    });
}

void ShapeButton::setFaces(const QPixmap& up, const QPixmap& down) {
    if (!m_faced) {
        m_faced = true;
        setFont(look::songti(13, true));
        setFocusPolicy(Qt::TabFocus);
        setAutoDefault(false);
        setDefault(false);
    }
    m_up = up;
    m_down = down;
    updateGeometry();
    update();
}

QSize ShapeButton::sizeHint() const {
    if (m_faced)
        return m_up.isNull() ? QSize(48, 28) : m_up.deviceIndependentSize().toSize();
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    return {std::max(73, text.width() + 28), std::max(25, text.height() + 10)};
}

void ShapeButton::animateHover(bool in) {
    m_hover->stop();
    m_hover->setStartValue(m_hoverLevel);
    m_hover->setEndValue(in ? 1.0 : 0.0);
    m_hover->start();
}

void ShapeButton::enterEvent(QEnterEvent* event) {
    animateHover(true);
    QPushButton::enterEvent(event);
}

void ShapeButton::leaveEvent(QEvent* event) {
    animateHover(false);
    QPushButton::leaveEvent(event);
}

void ShapeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_faced)
        paintFaces(p);
    else
        paintShape(p);
}

void ShapeButton::paintShape(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(box.height() / 2.0, 9.0);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);

    const bool enabled = isEnabled();
    const bool down = isDown() || isChecked();
    QColor top(250, 252, 255), bottom(206, 222, 242);
    if (!enabled) {
        top = QColor(238, 240, 243);
        bottom = QColor(218, 222, 228);
    } else if (down) {
        top = QColor(178, 203, 234);
        bottom = QColor(214, 228, 246);
    } else {
        top = QColor::fromRgbF(top.redF() * (1 - 0.04 * m_hoverLevel), top.greenF(), 1.0);
        bottom = QColor(206 - int(28 * m_hoverLevel), 222 - int(18 * m_hoverLevel), 242);
    }
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, look::fill(top));
    fill.setColorAt(1, look::fill(bottom));
    p.fillPath(shape, fill);
    QColor border = enabled ? look::accent() : look::disabledText();
    border.setAlphaF(enabled ? 0.55 + 0.35 * m_hoverLevel : 0.5);
    p.setPen(QPen(border, hasFocus() || isDefault() ? 1.6 : 1.0));
    p.drawPath(shape);
    if (hasFocus())
        paintFocusRing(p, box, radius);
    QColor ink = !enabled ? look::disabledText()
                          : (m_hoverLevel > 0.5 ? look::accent() : look::fg(Qt::black));
    p.setPen(ink);
    p.setFont(font());
    p.drawText(rect().translated(0, down ? 1 : 0), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void ShapeButton::paintFaces(QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool down = isChecked() || isDown();
    const QPixmap& face = down && !m_down.isNull() ? m_down : m_up;
    if (!isEnabled())
        p.setOpacity(0.45);
    if (!face.isNull())
        p.drawPixmap(rect(), face);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hoverLevel > 0 && isEnabled() && !down) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, int(60 * m_hoverLevel)));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
    p.setOpacity(1.0);
    p.setFont(font());
    p.setPen(!isEnabled() ? look::disabledText()
                          : (down ? look::toQColor(look::current().highlightedText) : look::ink()));
    p.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus())
        paintFocusRing(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4);
}

} // namespace tessaro::ui
