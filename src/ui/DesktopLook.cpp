#include "DesktopLook.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleHints>

namespace tessaro::ui {

namespace {

std::function<DesktopSignals()>& reader() {
    static std::function<DesktopSignals()> replaced;
    return replaced;
}

std::optional<unsigned> portalColorScheme() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop",
                                                       "/org/freedesktop/portal/desktop",
                                                       "org.freedesktop.portal.Settings", "Read");
    call << QString("org.freedesktop.appearance") << QString("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The value arrives wrapped in a variant, at times twice.
    QVariant value = reply.arguments().first();
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const unsigned scheme = value.toUInt(&ok);
    return ok ? std::optional<unsigned>(scheme) : std::nullopt;
}

std::string gnomeColorScheme() {
    const QString gsettings = QStandardPaths::findExecutable("gsettings");
    if (gsettings.isEmpty())
        return {};
    QProcess process;
    process.start(gsettings, {"get", "org.gnome.desktop.interface", "color-scheme"});
    if (!process.waitForFinished(1000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().trimmed().toStdString();
}

} // namespace

DesktopSignals readDesktopSignals() {
    DesktopSignals desktop;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (qGuiApp) {
        const Qt::ColorScheme scheme = qGuiApp->styleHints()->colorScheme();
        if (scheme == Qt::ColorScheme::Dark)
            desktop.portalColorScheme = 1;
        else if (scheme == Qt::ColorScheme::Light)
            desktop.portalColorScheme = 2;
        if (desktop.portalColorScheme)
            return desktop;
    }
#endif
    desktop.portalColorScheme = portalColorScheme();
    desktop.gtkTheme = qEnvironmentVariable("GTK_THEME").toStdString();
    if (!desktop.portalColorScheme)
        desktop.gnomeColorScheme = gnomeColorScheme();
    return desktop;
}

std::optional<Scheme> desktopScheme() {
    return desktopSchemeFrom(reader() ? reader()() : readDesktopSignals());
}

void setDesktopReader(std::function<DesktopSignals()> replacement) {
    reader() = std::move(replacement);
}

} // namespace tessaro::ui
