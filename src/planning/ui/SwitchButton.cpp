#include "SwitchButton.h"

#include "ui/AssetPictures.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tessaro::planning::ui {

SwitchButton::SwitchButton(const std::filesystem::path& assetFolder, QWidget* parent)
    : QAbstractButton(parent), m_on(tessaro::ui::loadPicture(assetFolder, "pic/switchon.png")),
      m_off(tessaro::ui::loadPicture(assetFolder, "pic/switchoff.png")) {
    setCheckable(true);
    setChecked(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SwitchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap& face = isChecked() ? m_on : m_off;
    if (!face.isNull()) {
        painter.drawPixmap(rect(), face);
    } else {
        // Drawn plainly when the pictures are missing: a rounded track with the knob.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? QColor(64, 160, 64) : QColor(150, 150, 150));
        painter.drawRoundedRect(rect().adjusted(1, 4, -1, -4), 12, 12);
        painter.setBrush(Qt::white);
        const int d = height() - 12;
        painter.drawEllipse(isChecked() ? width() - d - 6 : 6, 6, d, d);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace tessaro::planning::ui
