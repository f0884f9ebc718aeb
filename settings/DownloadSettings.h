#pragma once
// What a download needs from settings.ini, read once as it starts: the port, its rate
// and how often a damaged block is asked again. The window and the command line read
// it and hand it to the download; the link itself reads no settings.
#include <QString>

struct DownloadSettings {
    QString portName = QStringLiteral("COM1");  // [Port] Addr, as the file gives it
    int baud = 9600;                            // [Port] BaudRate, passed on unchanged
    int retries = 0;                            // [Port] Retries; absent, negative or not a number: 0
};

// From settings.ini (SettingsFilePath()), afresh at every call.
DownloadSettings ReadDownloadSettings();
DownloadSettings ReadDownloadSettings(const QString& settingsPath);
