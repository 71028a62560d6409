#pragma once

#include "ui/Scheme.h"

#include <functional>

namespace tessaro::ui {

/// Reads what the desktop publishes about its look: Qt's own colour scheme where this Qt
/// offers one, else the freedesktop portal over D-Bus, GTK_THEME and GNOME's setting.
DesktopSignals readDesktopSignals();

/// The desktop's look; nothing when it publishes none.
std::optional<Scheme> desktopScheme();

/// Tests replace the desktop; an empty function restores the real one.
void setDesktopReader(std::function<DesktopSignals()> reader);

} // namespace tessaro::ui
