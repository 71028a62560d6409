#pragma once

#include "ui/Scheme.h"

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning {

/// How the program shows and reads itself, kept in the bank's settings: the look (light,
/// dark or the desktop's) and the speed of reading aloud.
class DisplaySettings {
public:
    explicit DisplaySettings(store::DataModule& module) : m_module(module) {}

    tessaro::ui::LookChoice look();
    void setLook(tessaro::ui::LookChoice choice);

    /// Reading speed in steps from kSlowest to kFastest, 0 the engine's normal speed.
    static constexpr int kSlowest = -5;
    static constexpr int kFastest = 5;
    int speechRate();
    void setSpeechRate(int steps);
    /// The steps as the speech engine takes them, -1.0 to 1.0.
    static double engineRate(int steps);
    /// The stored speed as the speech engine takes it; normal speed when it cannot be read.
    double engineSpeed();

private:
    store::DataModule& m_module;
};

} // namespace tessaro::planning
