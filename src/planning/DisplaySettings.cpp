#include "DisplaySettings.h"

#include "store/DataModule.h"

#include <algorithm>

namespace tessaro::planning {

tessaro::ui::LookChoice DisplaySettings::look() {
    return tessaro::ui::parseLookChoice(m_module.settings().text(store::Setting::LookChoice));
}

void DisplaySettings::setLook(tessaro::ui::LookChoice choice) {
    m_module.settings().setText(store::Setting::LookChoice, tessaro::ui::lookChoiceKey(choice));
}

int DisplaySettings::speechRate() {
    return std::clamp(m_module.settings().integer(store::Setting::SpeechRate), kSlowest, kFastest);
}

void DisplaySettings::setSpeechRate(int steps) {
    m_module.settings().setInteger(store::Setting::SpeechRate,
                                   std::clamp(steps, kSlowest, kFastest));
}

double DisplaySettings::engineRate(int steps) {
    return std::clamp(steps, kSlowest, kFastest) / double(kFastest);
}

} // namespace tessaro::planning

namespace tessaro::planning {

double DisplaySettings::engineSpeed() {
    try {
        return engineRate(speechRate());
    } catch (const std::exception&) {
        return 0.0;
    }
}

} // namespace tessaro::planning
