#include "ImageSize.h"

#include <algorithm>
#include <iterator>

namespace tessaro::exporting {

namespace {

std::uint32_t bigEndian(const std::vector<std::uint8_t>& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | data[at + i];
    return value;
}

std::optional<PixelSize> pngSize(const std::vector<std::uint8_t>& data) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), data.begin()))
        return std::nullopt;
    return PixelSize{static_cast<int>(bigEndian(data, 16, 4)),
                     static_cast<int>(bigEndian(data, 20, 4))};
}

bool isFrameMarker(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PixelSize> jpegSize(const std::vector<std::uint8_t>& data) {
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= data.size()) {
        if (data[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const std::size_t length = bigEndian(data, at + 2, 2);
        if (isFrameMarker(marker)) {
            if (at + 9 > data.size())
                return std::nullopt;
            return PixelSize{static_cast<int>(bigEndian(data, at + 7, 2)),
                             static_cast<int>(bigEndian(data, at + 5, 2))};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<PixelSize> imagePixelSize(const std::vector<std::uint8_t>& data) {
    if (auto size = pngSize(data))
        return size;
    return jpegSize(data);
}

} // namespace tessaro::exporting
