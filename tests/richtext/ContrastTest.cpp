#include "richtext/Contrast.h"

#include <gtest/gtest.h>
#include <optional>

namespace tessaro::richtext {
namespace {

TEST(ContrastTest, RatiosOfKnownPairs) {
    struct Case {
        Color a, b;
        double ratio;
    };
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},      {{255, 255, 255}, {0, 0, 0}, 21.0},
        {{128, 128, 128}, {128, 128, 128}, 1.0}, {{255, 0, 0}, {255, 255, 255}, 4.0},
        {{0, 0, 255}, {255, 255, 255}, 8.59},    {{118, 118, 118}, {255, 255, 255}, 4.54},
        {{0, 128, 0}, {0, 0, 0}, 4.09},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01)
            << int(c.a.red) << "," << int(c.a.green) << "," << int(c.a.blue);
}

TEST(ContrastTest, LuminanceRunsFromBlackToWhite) {
    EXPECT_DOUBLE_EQ(relativeLuminance({0, 0, 0}), 0.0);
    EXPECT_NEAR(relativeLuminance({255, 255, 255}), 1.0, 1e-12);
    EXPECT_LT(relativeLuminance({0, 0, 255}), relativeLuminance({255, 0, 0}));
    EXPECT_LT(relativeLuminance({255, 0, 0}), relativeLuminance({0, 255, 0}));
}

TEST(ContrastTest, ReadableOnMovesOnlyWhatDoesNotStandOut) {
    struct Case {
        const char* what;
        Color text, background;
        bool changed;
        bool lighter;
    };
    const Case cases[] = {
        {"black on a dark page", {0, 0, 0}, {18, 22, 28}, true, true},
        {"navy on a dark page", {0, 0, 128}, {18, 22, 28}, true, true},
        {"maroon on a dark page", {128, 0, 0}, {18, 22, 28}, true, true},
        {"white on white", {255, 255, 255}, {255, 255, 255}, true, false},
        {"yellow on white", {255, 255, 0}, {255, 255, 255}, true, false},
        {"black on white stays", {0, 0, 0}, {255, 255, 255}, false, false},
        {"white on a dark page stays", {255, 255, 255}, {18, 22, 28}, false, false},
        {"light green on a dark page stays", {110, 214, 130}, {18, 22, 28}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Color shown = readableOn(c.text, c.background);
        EXPECT_GE(contrastRatio(shown, c.background), kReadableContrast);
        EXPECT_EQ(shown != c.text, c.changed);
        if (c.changed) {
            EXPECT_EQ(relativeLuminance(shown) > relativeLuminance(c.text), c.lighter);
        }
    }
}

TEST(ContrastTest, AdjustedColoursKeepTheirHue) {
    const Color red = readableOn({160, 0, 0}, {18, 22, 28});
    EXPECT_GT(red.red, red.green);
    EXPECT_EQ(red.green, red.blue);
    const Color blue = readableOn({0, 0, 139}, {18, 22, 28});
    EXPECT_GT(blue.blue, blue.red);
    EXPECT_GT(blue.blue, blue.green);
}

TEST(ContrastTest, LightnessRoundTrips) {
    const Color colours[] = {{33, 96, 170}, {128, 0, 0}, {10, 138, 42}, {200, 200, 200}};
    for (const Color& colour : colours) {
        const Color back = withLightness(colour, lightness(colour));
        EXPECT_NEAR(back.red, colour.red, 1);
        EXPECT_NEAR(back.green, colour.green, 1);
        EXPECT_NEAR(back.blue, colour.blue, 1);
    }
    EXPECT_EQ(withLightness({33, 96, 170}, 1.0), (Color{255, 255, 255}));
    EXPECT_EQ(withLightness({33, 96, 170}, 0.0), (Color{0, 0, 0}));
}

// Sample question colours: what authors paint on a white page, shown on the dark page.
TEST(ContrastTest, QuestionColoursReadOnADarkPage) {
    const Color page{18, 22, 28}, automatic{222, 229, 238};
    struct Case {
        const char* what;
        std::optional<Color> colour;
        std::optional<Color> highlight;
        bool colourChanges;
    };
    const Case cases[] = {
        {"black", Color{0, 0, 0}, std::nullopt, true},
        {"navy", Color{0, 0, 128}, std::nullopt, true},
        {"dark red", Color{128, 0, 0}, std::nullopt, true},
        {"dark green", Color{0, 128, 0}, std::nullopt, true},
        {"blue", Color{0, 0, 255}, std::nullopt, true},
        {"dark grey", Color{90, 90, 90}, std::nullopt, true},
        {"middle grey already reads", Color{128, 128, 128}, std::nullopt, false},
        {"yellow stays", Color{255, 255, 0}, std::nullopt, false},
        {"automatic stays", std::nullopt, std::nullopt, false},
        {"black on yellow stays", Color{0, 0, 0}, Color{255, 255, 0}, false},
        {"automatic on yellow gets dark", std::nullopt, Color{255, 255, 0}, true},
        {"automatic on navy stays", std::nullopt, Color{0, 0, 128}, false},
    };
    Document document;
    Table table;
    for (const Case& c : cases) {
        CharFormat format;
        format.color = c.colour;
        format.highlight = c.highlight;
        Paragraph paragraph;
        paragraph.runs.push_back(richtext::Run::makeText(c.what, format));
        document.blocks.push_back(paragraph);
        table.rows.push_back({{TableCell{{paragraph}, 0}}});
    }
    document.blocks.push_back(table);
    const Document shown = readableOnPage(document, page, automatic);
    ASSERT_EQ(shown.blocks.size(), document.blocks.size());
    const auto& shownTable = std::get<Table>(shown.blocks.back());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const richtext::Run& run = std::get<Paragraph>(shown.blocks[i]).runs.at(0);
        EXPECT_EQ(run.format, shownTable.rows[i].cells[0].paragraphs[0].runs[0].format)
            << "tables read like paragraphs";
        EXPECT_EQ(run.format.color != c.colour, c.colourChanges);
        EXPECT_EQ(run.format.highlight, c.highlight);
        const Color text = run.format.color.value_or(automatic);
        EXPECT_GE(contrastRatio(text, run.format.highlight.value_or(page)), kReadableContrast);
        EXPECT_EQ(run.text, c.what);
    }
}

} // namespace
} // namespace tessaro::richtext
