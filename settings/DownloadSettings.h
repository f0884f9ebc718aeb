#pragma once
// What a download needs from settings.ini, read once as it starts: the port, its rate
// and how often a damaged block is asked again. The window and the command line read
// it and hand it to the download; the link itself reads no settings. The defaults below
// are the only ones: whatever uses or shows the port where settings.ini names none takes
// them from a DownloadSettings made by default.
#include <QString>

#include <optional>

struct DownloadSettings {
    QString portName = QStringLiteral("COM1");  // [Port] Addr, as the file gives it
    int baud = 9600;                            // [Port] BaudRate, passed on unchanged
    int retries = 0;                            // [Port] Retries; absent, negative or not a number: 0
    // [Port] Dtr and Rts: 1 raises the modem line for the whole download (a cable that
    // takes its power from it), 0 keeps it low; absent or any other value: the port's
    // usual levels (both low), left unremarked.
    std::optional<bool> dtr;
    std::optional<bool> rts;
    // [Port] Trace: the file a wire trace of each download is written to, a relative
    // name taken from settings.ini's folder; absent or empty: no trace.
    QString trace;
};

// From settings.ini (SettingsFilePath()), afresh at every call.
DownloadSettings ReadDownloadSettings();
DownloadSettings ReadDownloadSettings(const QString& settingsPath);

// The port and the rate as settings.ini writes them, the defaults where it has none:
// what the port dialog's boxes and the log at start-up show. The rate is its text as
// it stands, not read as a number, so a rate mistyped by hand is shown as typed.
struct PortSettingTexts {
    QString portName;  // [Port] Addr
    QString baud;      // [Port] BaudRate
};
PortSettingTexts ReadPortSettingTexts(const QString& settingsPath);
