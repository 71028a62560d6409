#pragma once

#include "ui/AppContext.h"

class QWidget;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::practice::ui {

/// "收藏": a practice run over every bookmarked question of the bank in the practice window; a
/// message instead when nothing is bookmarked.
void startBookmarkRun(QWidget* owner, store::DataModule& module,
                      const tessaro::ui::AppContext& context);

} // namespace tessaro::practice::ui
