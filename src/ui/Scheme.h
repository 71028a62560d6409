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
