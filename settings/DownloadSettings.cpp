#include "settings/DownloadSettings.h"

#include "settings/SettingsStore.h"

#include <algorithm>

DownloadSettings ReadDownloadSettings() { return ReadDownloadSettings(SettingsFilePath()); }

DownloadSettings ReadDownloadSettings(const QString& settingsPath)
{
    const SettingsStore settings(settingsPath);
    const QString port = QStringLiteral("Port");
    DownloadSettings result;
    result.portName = settings.ReadString(port, QStringLiteral("Addr"), result.portName);
    result.baud = settings.ReadInteger(port, QStringLiteral("BaudRate"), result.baud);
    result.retries = std::max(0, settings.ReadInteger(port, QStringLiteral("Retries"), 0));
    return result;
}
