#include "Scheme.h"

#include "richtext/Contrast.h"

#include <cctype>

namespace tessaro::ui {

std::string_view lookChoiceKey(LookChoice choice) {
    switch (choice) {
    case LookChoice::Dark:
        return "dark";
    case LookChoice::FollowSystem:
        return "system";
    case LookChoice::Light:
        break;
    }
    return "light";
}

LookChoice parseLookChoice(const std::optional<std::string>& stored) {
    if (stored == "dark")
        return LookChoice::Dark;
    if (stored == "system")
        return LookChoice::FollowSystem;
    return LookChoice::Light;
}

Scheme resolveScheme(LookChoice choice, std::optional<Scheme> desktop) {
    switch (choice) {
    case LookChoice::Dark:
        return Scheme::Dark;
    case LookChoice::FollowSystem:
        return desktop.value_or(Scheme::Light);
    case LookChoice::Light:
        break;
    }
    return Scheme::Light;
}

std::optional<Scheme> desktopSchemeFrom(const DesktopSignals& desktop) {
    if (desktop.portalColorScheme == 1u)
        return Scheme::Dark;
    if (desktop.portalColorScheme == 2u)
        return Scheme::Light;
    std::string theme = desktop.gtkTheme;
    for (char& c : theme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (theme.ends_with(":dark") || theme.ends_with("-dark"))
        return Scheme::Dark;
    if (desktop.gnomeColorScheme.find("prefer-dark") != std::string::npos)
        return Scheme::Dark;
    if (desktop.gnomeColorScheme.find("prefer-light") != std::string::npos)
        return Scheme::Light;
    return std::nullopt;
}

namespace {

constexpr Tones kLight{
    .window = {236, 241, 247},
    .windowText = {28, 38, 52},
    .base = {255, 255, 255},
    .alternateBase = {241, 245, 251},
    .text = {28, 38, 52},
    .button = {226, 234, 244},
    .buttonText = {0, 0, 0},
    .highlight = {33, 96, 170},
    .highlightedText = {255, 255, 255},
    .toolTipBase = {255, 252, 230},
    .toolTipText = {28, 38, 52},
    .link = {33, 96, 170},
    .dialogBackground = {152, 180, 209},
    .panelBackground = {193, 209, 227},
    .accent = {26, 82, 150},
    .accentLight = {92, 152, 222},
    .ink = {28, 38, 52},
    .maroon = {128, 0, 0},
    .alert = {168, 0, 0},
    .positive = {0, 90, 24},
    .disabledText = {128, 128, 128},
};

constexpr Tones kDark{
    .window = {27, 32, 40},
    .windowText = {222, 229, 238},
    .base = {18, 22, 28},
    .alternateBase = {30, 36, 45},
    .text = {222, 229, 238},
    .button = {44, 53, 66},
    .buttonText = {232, 238, 245},
    .highlight = {58, 118, 190},
    .highlightedText = {255, 255, 255},
    .toolTipBase = {52, 50, 38},
    .toolTipText = {240, 236, 214},
    .link = {124, 178, 240},
    .dialogBackground = {36, 50, 68},
    .panelBackground = {31, 40, 53},
    .accent = {112, 168, 236},
    .accentLight = {64, 112, 176},
    .ink = {222, 229, 238},
    .maroon = {240, 150, 140},
    .alert = {255, 128, 118},
    .positive = {110, 214, 130},
    .disabledText = {120, 128, 138},
};

} // namespace

const Tones& tones(Scheme scheme) {
    return scheme == Scheme::Dark ? kDark : kLight;
}

Color foregroundIn(Scheme scheme, Color colour) {
    if (scheme == Scheme::Light)
        return colour;
    // Ink that already reads on the dark panels stays as it is.
    if (richtext::contrastRatio(colour, kDark.panelBackground) >= richtext::kReadableContrast)
        return colour;
    const double light = richtext::lightness(colour);
    // Dark ink becomes light ink of the same hue; black becomes the body text of the look.
    const Color turned = richtext::withLightness(colour, 0.92 - light * 0.4);
    return richtext::readableOn(turned, kDark.panelBackground);
}

Color backgroundIn(Scheme scheme, Color colour) {
    if (scheme == Scheme::Light)
        return colour;
    const double light = richtext::lightness(colour);
    if (light <= 0.45)
        return colour;
    // White becomes the near black of the fields; pale blues become deep blue-greys.
    return richtext::withLightness(colour, 0.07 + (1 - light) * 0.35);
}

std::vector<TonePair> textPairs(Scheme scheme) {
    const Tones& t = tones(scheme);
    std::vector<TonePair> pairs = {
        {"window text on window", t.windowText, t.window},
        {"text on base", t.text, t.base},
        {"text on alternate rows", t.text, t.alternateBase},
        {"button text on button", t.buttonText, t.button},
        {"selected text on selection", t.highlightedText, t.highlight},
        {"tool tip", t.toolTipText, t.toolTipBase},
        {"link on base", t.link, t.base},
        {"ink on dialog", t.ink, t.dialogBackground},
        {"ink on panel", t.ink, t.panelBackground},
        {"accent on panel", t.accent, t.panelBackground},
        {"accent on base", t.accent, t.base},
        {"maroon on panel", t.maroon, t.panelBackground},
        {"maroon on base", t.maroon, t.base},
        {"alert on panel", t.alert, t.panelBackground},
        {"positive on base", t.positive, t.base},
        {"positive on panel", t.positive, t.panelBackground},
    };
    // The windows' own sheets: their light colours as this look shows them.
    const auto sheet = [scheme](const char* name, Color text, Color background) {
        return TonePair{name, foregroundIn(scheme, text), backgroundIn(scheme, background)};
    };
    const Color white{255, 255, 255}, panel{193, 209, 227}, pale{238, 243, 249};
    const Color accent{33, 96, 170}, accentText{26, 82, 150}, maroon{128, 0, 0}, ink{28, 38, 52};
    pairs.push_back(sheet("verdict on question pane", maroon, white));
    pairs.push_back(sheet("explanation green on question pane", {8, 120, 36}, white));
    pairs.push_back(sheet("chapter rows", accent, white));
    pairs.push_back(sheet("status line", {168, 0, 0}, panel));
    pairs.push_back(sheet("accent title on panel", accentText, panel));
    pairs.push_back(sheet("maroon counter on panel", maroon, panel));
    pairs.push_back(sheet("ink on panel", ink, panel));
    pairs.push_back(sheet("note on pale strip", maroon, pale));
    pairs.push_back(sheet("grey note on panel", {68, 85, 107}, panel));
    pairs.push_back(sheet("white caption on accent strip", white, accent));
    pairs.push_back(sheet("option page text", ink, {228, 236, 246}));
    pairs.push_back(sheet("saved note", {0, 90, 0}, panel));
    pairs.push_back(sheet("forecast title", {140, 50, 16}, panel));
    pairs.push_back(sheet("digit panel", {124, 252, 0}, {24, 32, 44}));
    pairs.push_back(sheet("dialog text", {20, 35, 58}, {152, 180, 209}));
    // The pictures: the numbers on the button faces, the about picture's lines.
    for (const artwork::Face& face : artwork::kFaces) {
        const Color ground = backgroundIn(scheme, face.colour);
        pairs.push_back({std::string("number on ") + face.file,
                         face.pressed ? t.highlightedText : t.ink, ground});
    }
    for (Color ground : {artwork::kAboutTop, artwork::kAboutBottom}) {
        pairs.push_back(sheet("about text", artwork::kInk, ground));
        pairs.push_back(sheet("about note", artwork::kNote, ground));
    }
    pairs.push_back(sheet("records banner", white, artwork::kNavy));
    pairs.push_back(sheet("home menu motto", artwork::kNote, {231, 238, 247}));
    pairs.push_back(sheet("home menu tile detail", artwork::kNote, white));
    pairs.push_back(sheet("home menu tile caption", ink, white));
    pairs.push_back(sheet("about title", white, artwork::kNavy));
    return pairs;
}

} // namespace tessaro::ui
