#include "Labels.h"

#include "Accessibility.h"
#include "Look.h"

#include <QLCDNumber>
#include <QLabel>
#include <string>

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
    label->setStyleSheet("color: #1a5296;");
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

void showCount(QLCDNumber& panel, long long value) {
    const int digits = static_cast<int>(std::to_string(value).size());
    if (digits > panel.digitCount())
        panel.setDigitCount(digits);
    panel.display(QString::number(value));
}

QLabel* clockLabel(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    nameWithValue(*label, accessibleName);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont("monospace", 14, QFont::Bold));
    label->setStyleSheet("color: #7CFC00; background: #18202c; padding: 2px 8px;"
                         "border-radius: 3px;");
    setClockText(*label, "0:00:00");
    return label;
}

void setClockText(QLabel& clock, const QString& text) {
    clock.setText(text);
}

QString questionWindowStyle(const char* objectName, const QString& more) {
    return QString("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                   "stop:0 #c1d1e3, stop:1 #98b4d1); %2}")
        .arg(QString::fromUtf8(objectName), more.isEmpty() ? QString() : more + " ");
}

} // namespace tessaro::ui
