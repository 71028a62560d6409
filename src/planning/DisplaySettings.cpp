#include "DisplaySettings.h"

#include "store/DataModule.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace tessaro::planning {

namespace {
constexpr const char* kLookKey = "LookChoice";
constexpr const char* kRateKey = "SpeechRate";
} // namespace

tessaro::ui::LookChoice DisplaySettings::look() {
    return tessaro::ui::parseLookChoice(m_module.setting(kLookKey));
}

void DisplaySettings::setLook(tessaro::ui::LookChoice choice) {
    m_module.setSetting(kLookKey, tessaro::ui::lookChoiceKey(choice));
}

int DisplaySettings::speechRate() {
    const auto stored = m_module.setting(kRateKey);
    int steps = 0;
    if (!stored)
        return 0;
    const auto [end, error] =
        std::from_chars(stored->data(), stored->data() + stored->size(), steps);
    if (error != std::errc() || end != stored->data() + stored->size())
        return 0;
    return std::clamp(steps, kSlowest, kFastest);
}

void DisplaySettings::setSpeechRate(int steps) {
    m_module.setSetting(kRateKey, std::to_string(std::clamp(steps, kSlowest, kFastest)));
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
