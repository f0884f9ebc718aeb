/*
 * Opens a SettingsStore on the file at each call and turns its [Port] keys into checked values for
 * a download, or into plain texts for display. Fallbacks for port, rate and retries come from a
 * default-made DownloadSettings, so both readers agree when a key is absent.
 */
#include "settings/DownloadSettings.h"

#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString kPort = QStringLiteral("Port");
const QString kAddr = QStringLiteral("Addr");
const QString kBaudRate = QStringLiteral("BaudRate");

std::optional<bool> ModemLevel(const SettingsStore& settings, const QString& key)
{
    // The fallback -1 is neither level, so an absent key gives nothing instead of passing for a
    // low line.
    const int level = settings.ReadInteger(kPort, key, -1);
    if (level != 0 && level != 1)
        return std::nullopt;
    return level == 1;
}
}  // namespace

DownloadSettings ReadDownloadSettings() { return ReadDownloadSettings(SettingsFilePath()); }

DownloadSettings ReadDownloadSettings(const QString& settingsPath)
{
    const SettingsStore settings(settingsPath);
    DownloadSettings result;
    result.portName = settings.ReadString(kPort, kAddr, result.portName);
    result.baud = settings.ReadInteger(kPort, kBaudRate, result.baud);
    result.retries = std::max(0, settings.ReadInteger(kPort, QStringLiteral("Retries"), result.retries));
    result.dtr = ModemLevel(settings, QStringLiteral("Dtr"));
    result.rts = ModemLevel(settings, QStringLiteral("Rts"));
    // The window's working folder is anybody's guess; the file's own folder is not.
    const QString trace = settings.ReadString(kPort, QStringLiteral("Trace"), QString());
    // An absolute name stays as it is; "wire.log" beside "/home/u/settings.ini" becomes
    // "/home/u/wire.log".
    if (!trace.isEmpty())
        result.trace = QDir(QFileInfo(settingsPath).absolutePath()).absoluteFilePath(trace);
    return result;
}

PortSettingTexts ReadPortSettingTexts(const QString& settingsPath)
{
    const SettingsStore settings(settingsPath);
    const DownloadSettings defaults;
    return {settings.ReadString(kPort, kAddr, defaults.portName),
            settings.ReadString(kPort, kBaudRate, QString::number(defaults.baud))};
}
