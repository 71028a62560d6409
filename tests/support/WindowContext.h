#pragma once

#include "ui/AppContext.h"

#include <QString>
#include <filesystem>

namespace tessaro::testing {

/// The layout class a test row names: "800" or "1024".
inline ui::ScreenMode screenModeNamed(const QString& name) {
    return name == "800" ? ui::ScreenMode::Compact800 : ui::ScreenMode::Full1024;
}

/// The context a window test hands the window under test, as the main window would: assets at
/// assetFolder, a layout class, paper kind 1 and no answer times (600 ms per gauge tick).
inline ui::AppContext windowContext(std::filesystem::path assetFolder,
                                    ui::ScreenMode mode = ui::ScreenMode::Full1024) {
    ui::AppContext context{std::move(assetFolder)};
    context.screenMode = mode;
    return context;
}

} // namespace tessaro::testing
