#include "SystemMessage.h"

namespace tessaro::ui {

namespace {
SystemMessageHook& hook() {
    static SystemMessageHook instance;
    return instance;
}
} // namespace

void setSystemMessageHook(SystemMessageHook newHook) {
    hook() = std::move(newHook);
}

QMessageBox::StandardButton systemMessage(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& caption, const QString& text,
                                          QMessageBox::StandardButtons buttons) {
    return systemMessage(parent, SystemMessageCall{icon, caption, text, buttons, {}});
}

QMessageBox::StandardButton systemMessage(QWidget* parent, const SystemMessageCall& call) {
    if (hook())
        return hook()(call);
    QMessageBox box(call.icon, call.caption, call.text, call.buttons, parent);
    box.setObjectName("SystemMessageBox");
    box.setInformativeText(call.informative);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace tessaro::ui
