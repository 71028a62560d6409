#pragma once

#include "WindowCommands.h"
#include "ui/ShapeButton.h"

namespace tessaro::question::ui {

/// A command button of a question window: named for screen readers as its caption reads,
/// reached by Tab, never the default button, and a click leaves the keyboard focus where it was.
tessaro::ui::ShapeButton* commandButton(QWidget& window, const char* name, const char* caption);

/// The same, running the window's handler (guarded) when pressed.
template <typename Window>
tessaro::ui::ShapeButton* commandButton(Window& window, const char* name, const char* caption,
                                        void (Window::*handler)()) {
    tessaro::ui::ShapeButton* button = commandButton(static_cast<QWidget&>(window), name, caption);
    QObject::connect(button, &QPushButton::clicked, &window,
                     [&window, handler] { guarded([&] { (window.*handler)(); }); });
    return button;
}

} // namespace tessaro::question::ui
