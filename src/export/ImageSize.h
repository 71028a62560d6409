#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tessaro::exporting {

struct PixelSize {
    int width = 0;
    int height = 0;
};

/// Width and height in pixels read from a PNG header or a JPEG frame header; nothing when the
/// bytes are neither or are cut short.
std::optional<PixelSize> imagePixelSize(const std::vector<std::uint8_t>& data);

} // namespace tessaro::exporting
