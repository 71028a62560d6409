#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace tessaro::richtext {

namespace {

double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Hsl {
    double hue = 0;        // 0..6, in sixths of the circle
    double saturation = 0; // 0..1
    double light = 0;      // 0..1
};

Hsl toHsl(Color colour) {
    const double r = colour.red / 255.0, g = colour.green / 255.0, b = colour.blue / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsl hsl;
    hsl.light = (high + low) / 2;
    const double span = high - low;
    if (span <= 0)
        return hsl;
    hsl.saturation = span / (1 - std::abs(2 * hsl.light - 1));
    if (high == r)
        hsl.hue = std::fmod((g - b) / span + 6, 6);
    else if (high == g)
        hsl.hue = (b - r) / span + 2;
    else
        hsl.hue = (r - g) / span + 4;
    return hsl;
}

std::uint8_t channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

Color fromHsl(const Hsl& hsl) {
    const double chroma = (1 - std::abs(2 * hsl.light - 1)) * hsl.saturation;
    const double x = chroma * (1 - std::abs(std::fmod(hsl.hue, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hsl.hue) % 6) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    const double m = hsl.light - chroma / 2;
    return {channel(r + m), channel(g + m), channel(b + m)};
}

} // namespace

double relativeLuminance(Color colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

double contrastRatio(Color a, Color b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

void makeReadable(Paragraph& paragraph, Color page, Color automaticText) {
    for (Run& run : paragraph.runs) {
        CharFormat& format = run.format;
        const Color ground = format.highlight.value_or(page);
        if (format.color)
            format.color = readableOn(*format.color, ground);
        else if (format.highlight && contrastRatio(automaticText, ground) < kReadableContrast)
            format.color = readableOn(automaticText, ground);
    }
}

} // namespace

Document readableOnPage(Document document, Color page, Color automaticText) {
    for (Block& block : document.blocks) {
        if (auto* paragraph = std::get_if<Paragraph>(&block)) {
            makeReadable(*paragraph, page, automaticText);
            continue;
        }
        for (TableRow& row : std::get<Table>(block).rows)
            for (TableCell& cell : row.cells)
                for (Paragraph& paragraph : cell.paragraphs)
                    makeReadable(paragraph, page, automaticText);
    }
    return document;
}

double lightness(Color colour) {
    return toHsl(colour).light;
}

Color withLightness(Color colour, double light) {
    Hsl hsl = toHsl(colour);
    hsl.light = std::clamp(light, 0.0, 1.0);
    return fromHsl(hsl);
}

Color readableOn(Color text, Color background, double least) {
    if (contrastRatio(text, background) >= least)
        return text;
    // Move away from the background's luminance: white and black are the ends of the road,
    // and one of them always reaches 4.5:1 against any background.
    const bool darkBackground = relativeLuminance(background) < 0.18;
    Hsl hsl = toHsl(text);
    for (int step = 0; step < 100; ++step) {
        hsl.light = std::clamp(hsl.light + (darkBackground ? 0.02 : -0.02), 0.0, 1.0);
        const Color moved = fromHsl(hsl);
        if (contrastRatio(moved, background) >= least)
            return moved;
    }
    return darkBackground ? Color{255, 255, 255} : Color{0, 0, 0};
}

} // namespace tessaro::richtext
