#pragma once

#include <QStringList>

namespace tessaro::exam::ui {

/// The lines the pause panel scrolls while an exam is paused: a heading and study tips.
QStringList studyTips();

} // namespace tessaro::exam::ui
