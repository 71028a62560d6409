#pragma once

#include "store/SettingsStore.h"

#include <cstdio>
#include <string>

namespace tessaro::testing {

/// What a key reads as, written out as its type writes it, so that a read can be set beside the
/// text stored for it.
inline std::string readBack(store::SettingsStore& settings, const store::SettingDefinition& row,
                            int kind) {
    switch (row.type) {
    case store::SettingType::Text:
        return settings.text(row.key, kind);
    case store::SettingType::Integer:
        return std::to_string(settings.integer(row.key, kind));
    case store::SettingType::Real: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.4g", settings.real(row.key, kind));
        return buffer;
    }
    case store::SettingType::Flag:
        return settings.flag(row.key, kind) ? "1" : "0";
    }
    return {};
}

} // namespace tessaro::testing
