#pragma once

#include <string>

namespace tessaro::store {

/// The values one window hands to the next during a run. They live here, in one place, so that
/// every reader and writer can be found; windows read and write them through shared().
struct SharedValues {
    /// Background tune chosen in the settings window.
    std::string MusicFile;
};

SharedValues& shared();

} // namespace tessaro::store
