#include "settings/DownloadSettings.h"

#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
std::optional<bool> ModemLevel(const SettingsStore& settings, const QString& key)
{
    const int level = settings.ReadInteger(QStringLiteral("Port"), key, -1);
    if (level != 0 && level != 1)
        return std::nullopt;
    return level == 1;
}
}  // namespace

DownloadSettings ReadDownloadSettings() { return ReadDownloadSettings(SettingsFilePath()); }

DownloadSettings ReadDownloadSettings(const QString& settingsPath)
{
    const SettingsStore settings(settingsPath);
    const QString port = QStringLiteral("Port");
    DownloadSettings result;
    result.portName = settings.ReadString(port, QStringLiteral("Addr"), result.portName);
    result.baud = settings.ReadInteger(port, QStringLiteral("BaudRate"), result.baud);
    result.retries = std::max(0, settings.ReadInteger(port, QStringLiteral("Retries"), 0));
    result.dtr = ModemLevel(settings, QStringLiteral("Dtr"));
    result.rts = ModemLevel(settings, QStringLiteral("Rts"));
    // The window's working folder is anybody's guess; the file's own folder is not.
    const QString trace = settings.ReadString(port, QStringLiteral("Trace"), QString());
    if (!trace.isEmpty())
        result.trace = QDir(QFileInfo(settingsPath).absolutePath()).absoluteFilePath(trace);
    return result;
}
