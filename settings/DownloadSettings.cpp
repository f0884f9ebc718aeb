#include "settings/DownloadSettings.h"

#include "settings/SettingsStore.h"

#include <algorithm>

namespace {
const QString kPort = QStringLiteral("Port");
const QString kAddr = QStringLiteral("Addr");
const QString kBaudRate = QStringLiteral("BaudRate");
}  // namespace

DownloadSettings ReadDownloadSettings() { return ReadDownloadSettings(SettingsFilePath()); }

DownloadSettings ReadDownloadSettings(const QString& settingsPath)
{
    const SettingsStore settings(settingsPath);
    DownloadSettings result;
    result.portName = settings.ReadString(kPort, kAddr, result.portName);
    result.baud = settings.ReadInteger(kPort, kBaudRate, result.baud);
    result.retries = std::max(0, settings.ReadInteger(kPort, QStringLiteral("Retries"), result.retries));
    return result;
}

PortSettingTexts ReadPortSettingTexts(const QString& settingsPath)
{
    const SettingsStore settings(settingsPath);
    const DownloadSettings defaults;
    return {settings.ReadString(kPort, kAddr, defaults.portName),
            settings.ReadString(kPort, kBaudRate, QString::number(defaults.baud))};
}
