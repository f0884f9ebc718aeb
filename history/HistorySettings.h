#pragma once
// Which history a command or the window uses, for which instrument, and whether at all:
// what the caller was given (the command line's --db, --instrument, --no-history) over
// settings.ini's [History] section, over the defaults. [History] ConnectTimeout,
// StatementTimeout and LockTimeout (seconds) bound the waits: see HistoryTimeouts.
#include "history/HistoryLocation.h"

#include <QString>

#include <optional>

struct HistoryOverrides {
    std::optional<QString> database;    // --db URL
    std::optional<QString> instrument;  // --instrument NAME
    bool off = false;                   // --no-history
};

struct HistoryChoice {
    // Downloads are added: [History] Enabled (default 1), or a database named on the
    // command line; --no-history turns it off whatever else says.
    bool enabled = true;
    std::optional<HistoryLocation> location;  // empty when the address cannot be used: see error
    QString error;
    // --instrument, else [History] Instrument, else the device-type label [type] ulo,
    // else UnnamedInstrument().
    QString instrument;
};

// The name a history gives an instrument that nothing names: "Неизвестно" in every
// language, for it is what the history holds. Shown to the operator, it is translated.
QString UnnamedInstrument();

// settingsPath: settings.ini (SettingsFilePath()); a relative [History] Database path is
// taken from that file's folder.
HistoryChoice ChooseHistory(const QString& settingsPath, const HistoryOverrides& overrides = {});
