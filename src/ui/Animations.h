#pragma once

namespace tessaro::ui {

/// Whether windows animate (the answer panel's slide). Tests switch it off so that every
/// change shows at once; the program leaves it on.
bool animationsEnabled();
void setAnimationsEnabled(bool enabled);

} // namespace tessaro::ui
