#pragma once

#include "richtext/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::ui {

/// The two looks of the program.
enum class Scheme { Light, Dark };

/// What the learner chose in the settings window: a look, or the desktop's.
enum class LookChoice { Light, Dark, FollowSystem };

/// The stored form of a choice ("light", "dark", "system") and back; an unknown or missing
/// value is the light look.
std::string_view lookChoiceKey(LookChoice choice);
LookChoice parseLookChoice(const std::optional<std::string>& stored);

/// The look a choice comes to: the desktop's when following it and the desktop publishes
/// one, otherwise the look of the learner's last explicit choice (light when none).
Scheme resolveScheme(LookChoice choice, std::optional<Scheme> desktop);

/// What a desktop publishes about its look. The freedesktop portal's
/// "org.freedesktop.appearance color-scheme" (1 prefers dark, 2 prefers light, 0 no
/// preference), GTK_THEME (a ":dark" variant or a "-dark" theme name) and GNOME's
/// "color-scheme" setting ('prefer-dark', 'prefer-light', 'default').
struct DesktopSignals {
    std::optional<unsigned> portalColorScheme;
    std::string gtkTheme;
    std::string gnomeColorScheme;
};

/// The look the desktop asks for, in that order of trust; nothing when it publishes none.
std::optional<Scheme> desktopSchemeFrom(const DesktopSignals& desktop);

using richtext::Color;

/// The named colours of one look. Every window takes its colours from here: the palette of
/// the widgets, the painted faces and the colours of the style sheets.
struct Tones {
    Color window;          ///< window background
    Color windowText;      ///< text on windows
    Color base;            ///< background of entry fields, lists and question panes
    Color alternateBase;   ///< every other row of a list
    Color text;            ///< text in fields and lists
    Color button;          ///< button face
    Color buttonText;      ///< text on buttons
    Color highlight;       ///< selection background
    Color highlightedText; ///< selected text
    Color toolTipBase;
    Color toolTipText;
    Color link;
    Color dialogBackground; ///< message dialog
    Color panelBackground;  ///< the blue-grey panels of the windows
    Color accent;           ///< blue of titles and framed buttons
    Color accentLight;
    Color ink;          ///< body text
    Color maroon;       ///< notices and counters
    Color alert;        ///< red status text
    Color positive;     ///< green "saved" and right-answer text
    Color disabledText; ///< text of controls that cannot be used
};

const Tones& tones(Scheme scheme);

/// A text colour of the light look as the dark look shows it: dark text turns light and
/// keeps its hue; light text stays. The light look gives the colour unchanged.
Color foregroundIn(Scheme scheme, Color lightForeground);
/// A background (fill, border, gradient stop) of the light look as the dark look shows it:
/// light fills turn dark and keep their hue; dark fills stay.
Color backgroundIn(Scheme scheme, Color lightBackground);

/// The colours of the program's pictures (drawn by scripts/artwork for both looks): the faces
/// of the question-number and question-type buttons, whose numbers the program writes in the
/// look's ink (raised faces) or selected text (pressed faces), and the about picture.
namespace artwork {
inline constexpr Color kNavy{22, 58, 110};
inline constexpr Color kBlue{33, 96, 170};
inline constexpr Color kSky{92, 152, 222};
inline constexpr Color kDialog{152, 180, 209};
inline constexpr Color kGreen{30, 120, 66};
inline constexpr Color kRed{196, 52, 46};
inline constexpr Color kAmber{226, 150, 32};
inline constexpr Color kInk{28, 38, 52};
inline constexpr Color kNote{80, 94, 114};
inline constexpr Color kPanel{193, 209, 227};
inline constexpr Color kAboutTop{246, 249, 253};
inline constexpr Color kAboutBottom{224, 233, 245};

struct Face {
    const char* file;
    Color colour;
    bool pressed;
};
inline constexpr Face kFaces[] = {
    {"vrelup.bmp", {236, 241, 248}, false},   // not answered
    {"vreldw.bmp", kBlue, true},              // not answered, current
    {"vrelover.bmp", {253, 226, 160}, false}, // answered
    {"vrelyes.bmp", {196, 234, 204}, false},  // right
    {"vreldw_r.bmp", kGreen, true},           // right, current
    {"vrelno.bmp", {246, 204, 200}, false},   // wrong
    {"vreldw_w.bmp", kRed, true},             // wrong, current
    {"vreltxup.bmp", {232, 239, 248}, false}, // question type
    {"vreltxdw.bmp", kBlue, true},            // question type, current
};
} // namespace artwork

/// A text/background pair one of the looks shows, named for the check's report.
struct TonePair {
    std::string name;
    Color text;
    Color background;
};

/// Every text/background pair of the palette of a look, and those of the windows' own
/// style sheets as the look shows them.
std::vector<TonePair> textPairs(Scheme scheme);

} // namespace tessaro::ui
