#include "Labels.h"

#include "Look.h"

#include <QLCDNumber>
#include <QLabel>

namespace tessaro::ui {

QLabel* captionLabel(const QString& text, QWidget* parent, int pixelSize, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setFont(look::songti(pixelSize, bold));
    label->setStyleSheet("color: #1c2634;");
    return label;
}

QLabel* valueLabel(const char* name, QWidget* parent, int pixelSize) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(look::songti(pixelSize, true));
    label->setStyleSheet("color: #2160aa;");
    return label;
}

QLCDNumber* numberPanel(const char* name, QWidget* parent, int digits) {
    auto* panel = new QLCDNumber(digits, parent);
    panel->setObjectName(name);
    panel->setSegmentStyle(QLCDNumber::Flat);
    panel->setStyleSheet("QLCDNumber { color: #7CFC00; background: #18202c; border-radius: 4px; }");
    panel->setFixedHeight(40);
    return panel;
}

} // namespace tessaro::ui
