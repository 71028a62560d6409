#pragma once

#include "richtext/Color.h"
#include "richtext/Document.h"

namespace tessaro::richtext {

/// The least contrast of body text against its background that reads comfortably (WCAG AA).
inline constexpr double kReadableContrast = 4.5;

/// Relative luminance of an sRGB colour, 0 for black to 1 for white (WCAG 2 definition).
double relativeLuminance(Color colour);

/// Contrast ratio of two colours, from 1 (the same) to 21 (black on white); symmetric.
double contrastRatio(Color a, Color b);

/// The colour as it reads on the background: unchanged when it already stands out by at
/// least the least contrast, otherwise lightened (on a dark background) or darkened (on a
/// light one) in steps, keeping its hue, until it does. Text coloured for a white page thus
/// stays readable on a dark one instead of showing black on black.
Color readableOn(Color text, Color background, double least = kReadableContrast);

/// A document as it reads on a page: each run's text colour made readable on its highlight,
/// or on the page where it has none. A highlighted run without a colour of its own, whose
/// automatic text (the pane's) would not stand out on the highlight, gets one.
Document readableOnPage(Document document, Color page, Color automaticText);

/// Lightness of a colour in HSL terms (0..1), and the colour with another lightness but the
/// same hue and saturation.
double lightness(Color colour);
Color withLightness(Color colour, double lightness);

} // namespace tessaro::richtext
