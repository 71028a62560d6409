#pragma once

#include "ui/AppContext.h"

class QWidget;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::practice::ui {

/// "今日复习": a practice run over the questions due for review, most overdue first, in the
/// practice window; a message instead when nothing is due.
void startDueReview(QWidget* owner, store::DataModule& module,
                    const tessaro::ui::AppContext& context);

} // namespace tessaro::practice::ui
