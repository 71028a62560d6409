#include "MenuTile.h"

#include "ui/Look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace tessaro::app {

MenuTile::MenuTile(const QString& caption, const QString& detail, const QString& badge,
                   const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), m_detail(detail), m_badge(badge), m_colour(colour) {
    setText(caption);
    setAccessibleName(caption);
    setAccessibleDescription(detail);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(160);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_lift = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { update(); });
    connect(this, &QAbstractButton::released, this, [this] { update(); });
}

void MenuTile::setDetail(const QString& detail) {
    QString description = accessibleDescription();
    if (const qsizetype at = description.lastIndexOf(m_detail); at >= 0 && !m_detail.isEmpty())
        description.replace(at, m_detail.size(), detail);
    else
        description = detail;
    m_detail = detail;
    setAccessibleDescription(description);
    update();
}

void MenuTile::lift(bool up) {
    m_animation->stop();
    m_animation->setStartValue(m_lift);
    m_animation->setEndValue(up ? 1.0 : 0.0);
    m_animation->start();
}

void MenuTile::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    lift(true);
    QAbstractButton::enterEvent(event);
}

void MenuTile::leaveEvent(QEvent* event) {
    m_hovered = false;
    lift(hasFocus());
    QAbstractButton::leaveEvent(event);
}

void MenuTile::focusInEvent(QFocusEvent* event) {
    lift(true);
    QAbstractButton::focusInEvent(event);
}

void MenuTile::focusOutEvent(QFocusEvent* event) {
    lift(m_hovered);
    QAbstractButton::focusOutEvent(event);
}

void MenuTile::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MenuTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const bool down = isDown();
    const qreal rise = down ? 0.0 : 2.0 * m_lift;
    QRectF card = QRectF(rect()).adjusted(3, 3 - rise + 2, -3, -3 - rise);
    const qreal radius = m_compact ? card.height() / 2 : 10;

    // Shadow grows as the tile lifts.
    for (int i = 3; i >= 1; --i) {
        QColor shadow(10, 30, 60, int((10 + 16 * m_lift) / i));
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(card.translated(0, 1 + i + rise), radius + i, radius + i);
    }

    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    QColor face = enabled ? QColor(255, 255, 255) : QColor(240, 242, 245);
    if (down)
        face = QColor(232, 239, 249);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, ui::look::fill(face));
    fill.setColorAt(1, ui::look::fill(face.darker(enabled ? 104 : 101)));
    p.fillPath(shape, fill);
    QColor edge = enabled ? m_colour : ui::look::disabledText();
    edge.setAlphaF(0.25 + 0.55 * m_lift);
    p.setPen(QPen(edge, hasFocus() ? 2.0 : 1.0));
    p.drawPath(shape);

    const qreal badgeSize = m_compact
                                ? card.height() - 10
                                : std::min(card.height() - (card.height() < 56 ? 20 : 16), 38.0);
    QRectF badge(card.left() + 10, card.center().y() - badgeSize / 2, badgeSize, badgeSize);
    QColor badgeColour = enabled ? m_colour : ui::look::disabledText();
    QLinearGradient badgeFill(badge.topLeft(), badge.bottomRight());
    badgeFill.setColorAt(0, badgeColour.lighter(118 + int(14 * m_lift)));
    badgeFill.setColorAt(1, badgeColour.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(badgeFill);
    p.drawEllipse(badge);
    p.setPen(Qt::white);
    p.setFont(ui::look::songti(int(badgeSize * 0.5), true));
    p.drawText(badge, Qt::AlignCenter, m_badge);

    const TextLayout text = textLayout();
    const QPointF lifted(0, -rise);
    p.setPen(enabled && m_lift > 0.5 ? ui::look::fg(m_colour.darker(115)) : ui::look::ink());
    if (!enabled)
        p.setPen(ui::look::disabledText());
    p.setFont(text.captionFont);
    p.drawText(text.captionBox.translated(lifted),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, this->text());
    if (text.detailBox.isEmpty())
        return;
    p.setPen(enabled ? ui::look::fg(ui::look::toQColor(ui::artwork::kNote))
                     : ui::look::disabledText());
    p.setFont(text.detailFont);
    p.drawText(text.detailBox.translated(lifted), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_detail, Qt::ElideRight, int(text.detailBox.width())));
}

MenuTile::TextLayout MenuTile::textLayout() const {
    // The card at rest; a lifted tile moves it up as a whole.
    const QRectF card = QRectF(rect()).adjusted(3, 5, -3, -3);
    const qreal badgeSize = m_compact
                                ? card.height() - 10
                                : std::min(card.height() - (card.height() < 56 ? 20 : 16), 38.0);
    const qreal textLeft = card.left() + 10 + std::max<qreal>(badgeSize, 0) + 10;
    const qreal width = card.right() - textLeft - 8;
    const int room = int(width);
    // The height text takes set in a font within the width, on as many lines as it needs.
    const auto setHeight = [room](const QFont& font, const QString& text) {
        return QFontMetrics(font)
            .boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, text)
            .height();
    };
    const auto oneLine = [width](const QFont& font, const QString& text) {
        return QFontMetrics(font).horizontalAdvance(text) <= width;
    };
    TextLayout layout;
    const qreal space = card.height() - 2;
    const int start = card.height() > 52 ? 17 : (card.height() < 40 ? 14 : 15);
    if (!m_detail.isEmpty() && !m_compact) {
        // Caption and detail on a line each, or a long caption on two lines above the detail.
        for (int lines = 1; lines <= 2; ++lines) {
            for (int size = start; size >= 11; --size) {
                const QFont caption = ui::look::sans(size, true);
                const int captionHeight = QFontMetrics(caption).height() * lines;
                const bool fits = lines == 1 ? oneLine(caption, text())
                                             : setHeight(caption, text()) <= captionHeight;
                if (!fits)
                    continue;
                for (int detailSize = std::min(12, size - 1); detailSize >= 10; --detailSize) {
                    const QFont detail = ui::look::sans(detailSize, false);
                    const int detailHeight = QFontMetrics(detail).height();
                    if (!oneLine(detail, m_detail) || captionHeight + detailHeight > space)
                        continue;
                    const qreal top = card.center().y() - (captionHeight + detailHeight) / 2.0;
                    layout.captionFont = caption;
                    layout.detailFont = detail;
                    layout.captionBox = QRectF(textLeft, top, width, captionHeight);
                    layout.detailBox = QRectF(textLeft, top + captionHeight, width, detailHeight);
                    return layout;
                }
            }
        }
    }
    // The caption alone, on two lines when it is long; the detail stays in the tooltip and the
    // accessible description.
    layout.captionBox = QRectF(textLeft, card.top(), width, card.height());
    for (int size = start; size >= 11; --size) {
        layout.captionFont = ui::look::sans(size, true);
        if (setHeight(layout.captionFont, text()) <= space &&
            (oneLine(layout.captionFont, text()) ||
             setHeight(layout.captionFont, text()) <=
                 2 * QFontMetrics(layout.captionFont).height()))
            return layout;
    }
    layout.whole = false;
    return layout;
}

} // namespace tessaro::app
