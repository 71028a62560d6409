#include "Look.h"

#include "Accessibility.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPalette>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QWidget>

namespace tessaro::ui::look {

namespace {

Scheme g_scheme = Scheme::Light;

QString firstInstalled(const QStringList& candidates) {
    const QStringList families = QFontDatabase::families();
    for (const QString& name : candidates) {
        if (families.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return candidates.last();
}

QPalette programPalette(Scheme scheme) {
    const Tones& t = tones(scheme);
    QPalette palette;
    palette.setColor(QPalette::Window, toQColor(t.window));
    palette.setColor(QPalette::WindowText, toQColor(t.windowText));
    palette.setColor(QPalette::Base, toQColor(t.base));
    palette.setColor(QPalette::AlternateBase, toQColor(t.alternateBase));
    palette.setColor(QPalette::Text, toQColor(t.text));
    palette.setColor(QPalette::Button, toQColor(t.button));
    palette.setColor(QPalette::ButtonText, toQColor(t.buttonText));
    palette.setColor(QPalette::BrightText, toQColor(t.alert));
    palette.setColor(QPalette::Highlight, toQColor(t.highlight));
    palette.setColor(QPalette::HighlightedText, toQColor(t.highlightedText));
    palette.setColor(QPalette::ToolTipBase, toQColor(t.toolTipBase));
    palette.setColor(QPalette::ToolTipText, toQColor(t.toolTipText));
    palette.setColor(QPalette::Link, toQColor(t.link));
    palette.setColor(QPalette::PlaceholderText, toQColor(t.disabledText));
    if (scheme == Scheme::Dark) {
        palette.setColor(QPalette::Light, QColor(70, 82, 98));
        palette.setColor(QPalette::Midlight, QColor(56, 66, 80));
        palette.setColor(QPalette::Mid, QColor(40, 48, 60));
        palette.setColor(QPalette::Dark, QColor(14, 18, 24));
        palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, toQColor(t.disabledText));
    return palette;
}

// Keeps every widget's style sheet in the current look: a window writes its sheet in the
// colours of the light look, and the sheet is shown as the current look shows it. The sheet
// as written is kept with the widget, so the look can change while windows are open.
constexpr const char* kWritten = "tessaroWrittenSheet";
constexpr const char* kShown = "tessaroShownSheet";

void showSheet(QWidget& widget, const QString& written) {
    const QString shown = themedSheet(written, g_scheme);
    widget.setProperty(kWritten, written);
    widget.setProperty(kShown, shown);
    if (widget.styleSheet() != shown)
        widget.setStyleSheet(shown);
}

class SheetTinter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish && event->type() != QEvent::StyleChange)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        const QString sheet = widget->styleSheet();
        if (widget->property(kShown).toString() == sheet)
            return false;
        if (sheet.isEmpty() && !widget->property(kWritten).isValid())
            return false;
        showSheet(*widget, sheet);
        return false;
    }
};

SheetTinter* g_tinter = nullptr;

void installTinter(QApplication& app) {
    if (g_tinter)
        return;
    g_tinter = new SheetTinter(&app);
    app.installEventFilter(g_tinter);
}

Color parsed(const QRegularExpressionMatch& match) {
    const QString text = match.captured(0).toLower();
    if (text == "white")
        return {255, 255, 255};
    if (text == "black")
        return {0, 0, 0};
    if (text == "red")
        return {255, 0, 0};
    if (text.startsWith('#')) {
        QColor colour(text);
        return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                static_cast<std::uint8_t>(colour.blue())};
    }
    return {static_cast<std::uint8_t>(match.captured(2).toInt()),
            static_cast<std::uint8_t>(match.captured(3).toInt()),
            static_cast<std::uint8_t>(match.captured(4).toInt())};
}

} // namespace

QColor toQColor(Color colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

const Tones& current() {
    return tones(g_scheme);
}
QColor dialogBackground() {
    return toQColor(current().dialogBackground);
}
QColor panelBackground() {
    return toQColor(current().panelBackground);
}
QColor disabledText() {
    return toQColor(current().disabledText);
}
QColor accent() {
    return toQColor(current().accent);
}
QColor accentLight() {
    return toQColor(current().accentLight);
}
QColor ink() {
    return toQColor(current().ink);
}
QColor maroon() {
    return toQColor(current().maroon);
}

namespace {
Color plain(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}
QColor withAlpha(Color colour, int alpha) {
    QColor result = toQColor(colour);
    result.setAlpha(alpha);
    return result;
}
} // namespace

QColor fg(const QColor& lightColour) {
    return withAlpha(foregroundIn(g_scheme, plain(lightColour)), lightColour.alpha());
}

QColor fill(const QColor& lightColour) {
    return withAlpha(backgroundIn(g_scheme, plain(lightColour)), lightColour.alpha());
}

QString themedSheet(const QString& sheet, Scheme scheme) {
    if (scheme == Scheme::Light)
        return sheet;
    // A declaration is "property: value"; its colours are text when the property is "color"
    // or "selection-color", fills otherwise.
    static const QRegularExpression declaration(R"(([\w-]+)\s*:\s*([^;{}]*))");
    static const QRegularExpression colour(
        R"(#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b|(rgba?)\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(,\s*[\d.]+\s*)?\)|\b(white|black|red)\b)");
    QString result;
    qsizetype at = 0;
    auto declarations = declaration.globalMatch(sheet);
    while (declarations.hasNext()) {
        const auto match = declarations.next();
        const QString property = match.captured(1).toLower();
        const bool text = property == "color" || property == "selection-color";
        const QString value = match.captured(2);
        QString tinted;
        qsizetype from = 0;
        auto colours = colour.globalMatch(value);
        while (colours.hasNext()) {
            const auto found = colours.next();
            tinted += value.mid(from, found.capturedStart() - from);
            const Color light = parsed(found);
            const Color shown = text ? foregroundIn(scheme, light) : backgroundIn(scheme, light);
            if (shown == light)
                tinted += found.captured(0);
            else if (found.captured(1) == "rgba")
                tinted += QString("rgba(%1, %2, %3%4)")
                              .arg(shown.red)
                              .arg(shown.green)
                              .arg(shown.blue)
                              .arg(found.captured(5));
            else
                tinted += toQColor(shown).name();
            from = found.capturedEnd();
        }
        tinted += value.mid(from);
        result += sheet.mid(at, match.capturedStart(2) - at) + tinted;
        at = match.capturedEnd(2);
    }
    result += sheet.mid(at);
    return result;
}

QString serifFamily() {
    static const QString family = firstInstalled(
        {"Noto Serif CJK SC", "Noto Serif SC", "AR PL UMing CN", "AR PL SungtiL GB", "serif"});
    return family;
}

QString sansFamily() {
    static const QString family = firstInstalled(
        {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Zen Hei", "Droid Sans Fallback", "sans"});
    return family;
}

QFont songti(int pixelSize, bool bold) {
    QFont font(serifFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont sans(int pixelSize, bool bold) {
    QFont font(sansFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void apply(QApplication& app) {
    for (const char* alias : {"宋体", "SimSun", "新宋体", "NSimSun"})
        QFont::insertSubstitution(QString::fromUtf8(alias), serifFamily());
    for (const char* alias : {"黑体", "SimHei", "微软雅黑", "Microsoft YaHei"})
        QFont::insertSubstitution(QString::fromUtf8(alias), sansFamily());
    if (QStyle* style = QStyleFactory::create("Fusion"))
        app.setStyle(style);
    installTinter(app);
    app.setPalette(programPalette(g_scheme));
    app.setFont(songti(14));
    installAccessibility();
}

void setScheme(QApplication& app, Scheme scheme) {
    const bool changed = g_scheme != scheme;
    g_scheme = scheme;
    installTinter(app);
    app.setPalette(programPalette(scheme));
    if (!changed)
        return;
    // Windows already open take the new look at once.
    for (QWidget* widget : QApplication::allWidgets()) {
        const QVariant written = widget->property(kWritten);
        if (written.isValid())
            showSheet(*widget, written.toString());
        else if (!widget->styleSheet().isEmpty())
            showSheet(*widget, widget->styleSheet());
        widget->update();
    }
}

Scheme scheme() {
    return g_scheme;
}

} // namespace tessaro::ui::look
