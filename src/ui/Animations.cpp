#include "Animations.h"

namespace tessaro::ui {

namespace {
bool& enabled() {
    static bool value = true;
    return value;
}
} // namespace

bool animationsEnabled() {
    return enabled();
}

void setAnimationsEnabled(bool on) {
    enabled() = on;
}

} // namespace tessaro::ui
