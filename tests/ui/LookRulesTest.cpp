// The looks without a display: the choice and its stored form, the contrast every pair of
// colours keeps in both looks, and how the dark look shows the windows' own colours.
#include "richtext/Contrast.h"
#include "ui/Look.h"
#include "ui/Scheme.h"

#include <gtest/gtest.h>

namespace tessaro::ui {
namespace {

using richtext::contrastRatio;
using richtext::kReadableContrast;
using richtext::relativeLuminance;

TEST(LookChoiceTest, StoredFormRoundTripsAndUnknownIsLight) {
    for (LookChoice choice : {LookChoice::Light, LookChoice::Dark, LookChoice::FollowSystem})
        EXPECT_EQ(parseLookChoice(std::string(lookChoiceKey(choice))), choice);
    EXPECT_EQ(parseLookChoice(std::nullopt), LookChoice::Light);
    EXPECT_EQ(parseLookChoice(std::string("purple")), LookChoice::Light);
    EXPECT_EQ(parseLookChoice(std::string("")), LookChoice::Light);
}

TEST(LookChoiceTest, ResolvesAgainstTheDesktop) {
    struct Case {
        LookChoice choice;
        std::optional<Scheme> desktop;
        Scheme shown;
    };
    const Case cases[] = {
        {LookChoice::Light, Scheme::Dark, Scheme::Light},
        {LookChoice::Dark, Scheme::Light, Scheme::Dark},
        {LookChoice::Dark, std::nullopt, Scheme::Dark},
        {LookChoice::FollowSystem, Scheme::Dark, Scheme::Dark},
        {LookChoice::FollowSystem, Scheme::Light, Scheme::Light},
        {LookChoice::FollowSystem, std::nullopt, Scheme::Light},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveScheme(c.choice, c.desktop), c.shown)
            << lookChoiceKey(c.choice) << " desktop " << (c.desktop ? int(*c.desktop) : -1);
}

TEST(LookChoiceTest, ReadsWhatTheDesktopPublishes) {
    struct Case {
        std::optional<unsigned> portal;
        const char* gtk;
        const char* gnome;
        std::optional<Scheme> shown;
    };
    const Case cases[] = {
        {1u, "", "", Scheme::Dark},
        {2u, "Adwaita:dark", "'prefer-dark'", Scheme::Light},
        {0u, "Adwaita:dark", "", Scheme::Dark},
        {std::nullopt, "Yaru-Dark", "", Scheme::Dark},
        {std::nullopt, "Adwaita", "'prefer-dark'", Scheme::Dark},
        {std::nullopt, "", "'prefer-light'", Scheme::Light},
        {std::nullopt, "Adwaita", "'default'", std::nullopt},
        {0u, "", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopSchemeFrom({c.portal, c.gtk, c.gnome}), c.shown)
            << (c.portal ? int(*c.portal) : -1) << " " << c.gtk << " " << c.gnome;
}

// Every text/background pair either look shows reads at 4.5:1 or better.
TEST(LookContrastTest, EveryPairOfBothLooksIsReadable) {
    for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        const auto pairs = textPairs(scheme);
        ASSERT_GE(pairs.size(), 20u);
        for (const TonePair& pair : pairs)
            EXPECT_GE(contrastRatio(pair.text, pair.background), kReadableContrast)
                << (scheme == Scheme::Dark ? "dark: " : "light: ") << pair.name;
    }
}

TEST(LookContrastTest, TheDarkLookIsDark) {
    const Tones& dark = tones(Scheme::Dark);
    for (Color background : {dark.window, dark.base, dark.button, dark.panelBackground,
                             dark.dialogBackground, dark.alternateBase})
        EXPECT_LT(relativeLuminance(background), 0.05);
    const Tones& light = tones(Scheme::Light);
    for (Color background : {light.window, light.base, light.panelBackground})
        EXPECT_GT(relativeLuminance(background), 0.5);
}

TEST(LookContrastTest, WindowColoursTurnInTheDarkLookOnly) {
    struct Case {
        const char* what;
        Color light;
        bool text;
        bool turns;
    };
    const Case cases[] = {
        {"black text", {0, 0, 0}, true, true},
        {"maroon text", {128, 0, 0}, true, true},
        {"accent text", {33, 96, 170}, true, true},
        {"white text stays", {255, 255, 255}, true, false},
        {"bright green digits stay", {124, 252, 0}, true, false},
        {"white fill", {255, 255, 255}, false, true},
        {"pale blue panel", {193, 209, 227}, false, true},
        {"accent strip stays", {33, 96, 170}, false, false},
        {"dark digit panel stays", {24, 32, 44}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Color dark =
            c.text ? foregroundIn(Scheme::Dark, c.light) : backgroundIn(Scheme::Dark, c.light);
        const Color light =
            c.text ? foregroundIn(Scheme::Light, c.light) : backgroundIn(Scheme::Light, c.light);
        EXPECT_EQ(light, c.light);
        EXPECT_EQ(dark != c.light, c.turns);
        if (c.turns && c.text)
            EXPECT_GT(relativeLuminance(dark), relativeLuminance(c.light));
        if (c.turns && !c.text)
            EXPECT_LT(relativeLuminance(dark), relativeLuminance(c.light));
    }
}

TEST(LookSheetTest, TheDarkLookRewritesTheColoursOfASheet) {
    struct Case {
        const char* sheet;
        const char* expected; // empty: unchanged
    };
    const QString white = look::toQColor(backgroundIn(Scheme::Dark, {255, 255, 255})).name();
    const QString maroon = look::toQColor(foregroundIn(Scheme::Dark, {128, 0, 0})).name();
    const QString panel = look::toQColor(backgroundIn(Scheme::Dark, {193, 209, 227})).name();
    const QString black = look::toQColor(foregroundIn(Scheme::Dark, {0, 0, 0})).name();
    const Case cases[] = {
        {"color: #800000;", "color: {M};"},
        {"#Panel1 { background: white; border: 1px solid #2160aa; }",
         "#Panel1 { background: {W}; border: 1px solid #2160aa; }"},
        {"#X { background: rgb(193, 209, 227); }", "#X { background: {P}; }"},
        {"QLabel { color: black; background: rgba(255,255,255,150); }",
         "QLabel { color: {B}; background: rgba({R}, {G}, {b},150); }"},
        {"color: white; background: #2160aa;", ""},
        {"QHeaderView::section { padding: 2px 0px; }", ""},
    };
    const Color w = backgroundIn(Scheme::Dark, {255, 255, 255});
    for (const Case& c : cases) {
        QString expected = c.expected[0] ? QString(c.expected) : QString(c.sheet);
        expected.replace("{R}", QString::number(w.red))
            .replace("{G}", QString::number(w.green))
            .replace("{b}", QString::number(w.blue))
            .replace("{M}", maroon)
            .replace("{W}", white)
            .replace("{P}", panel)
            .replace("{B}", black);
        EXPECT_EQ(look::themedSheet(c.sheet, Scheme::Dark), expected) << c.sheet;
        EXPECT_EQ(look::themedSheet(c.sheet, Scheme::Light), QString(c.sheet));
    }
}

} // namespace
} // namespace tessaro::ui
