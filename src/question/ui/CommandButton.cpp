#include "CommandButton.h"

namespace tessaro::question::ui {

tessaro::ui::ShapeButton* commandButton(QWidget& window, const char* name, const char* caption) {
    auto* button = new tessaro::ui::ShapeButton(QString::fromUtf8(caption), &window);
    button->setObjectName(name);
    button->setAccessibleName(QString::fromUtf8(caption));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace tessaro::question::ui
