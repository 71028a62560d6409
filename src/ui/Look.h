#pragma once

#include "ui/Scheme.h"

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;

namespace tessaro::ui::look {

/// Installs the program's style, palette and fonts, and maps "宋体" (and "SimSun") to the
/// installed Chinese serif font so that every window's literal font renders.
void apply(QApplication& app);

/// Switches the whole program to a look: the palette of every widget, and the colours of the
/// windows' style sheets as they are set from now on (each window is built when it opens).
void setScheme(QApplication& app, Scheme scheme);
Scheme scheme();

/// The installed CJK serif family standing for 宋体, and the sans family of the menu.
QString serifFamily();
QString sansFamily();

/// 宋体 at a pixel size.
QFont songti(int pixelSize, bool bold = false);
/// The sans face of titles and the menu, at a pixel size.
QFont sans(int pixelSize, bool bold = false);

/// Named colours of the current look.
QColor toQColor(Color colour);
const Tones& current();
QColor dialogBackground();
QColor panelBackground();
QColor disabledText();
QColor accent();
QColor accentLight();
QColor ink();
QColor maroon();

/// A colour a window paints in the light look, as the current look shows it: as text
/// (dark turns light in the dark look) or as a fill (light turns dark). Alpha is kept.
QColor fg(const QColor& lightColour);
QColor fill(const QColor& lightColour);

/// A style sheet written for the light look, with each colour as the look shows it: colours
/// of "color" properties as text, all others (backgrounds, borders, gradients) as fills.
QString themedSheet(const QString& sheet, Scheme scheme);

} // namespace tessaro::ui::look
