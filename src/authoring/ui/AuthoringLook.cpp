#include "AuthoringLook.h"

#include "ui/Look.h"
#include "ui/SystemMessage.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace tessaro::authoring::ui {

namespace look = tessaro::ui::look;

bool discardUnsaved(QWidget* parent) {
    return tessaro::ui::systemMessage(parent, QMessageBox::Question, "提示",
                                      "试题还没有保存，要放弃所做的修改吗？",
                                      QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

QRect scaled(const QRect& design, double sx, double sy) {
    const auto at = [](int value, double scale) {
        return static_cast<int>(std::lround(value * scale));
    };
    return {at(design.x(), sx), at(design.y(), sy), at(design.width(), sx),
            at(design.height(), sy)};
}

QLabel* fieldLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(look::songti(14, true));
    return label;
}

void paintAuthoringBackground(QPainter& painter, const QRect& area) {
    QLinearGradient panel(area.topLeft(), area.bottomLeft());
    panel.setColorAt(0, look::panelBackground().lighter(108));
    panel.setColorAt(1, look::dialogBackground());
    painter.fillRect(area, panel);
    QLinearGradient strip(0, 0, area.width(), 0);
    strip.setColorAt(0, look::accent());
    strip.setColorAt(1, look::accentLight());
    painter.fillRect(QRect(area.left(), area.top(), area.width(), 40), strip);
    painter.setPen(look::accent().darker(130));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace tessaro::authoring::ui
