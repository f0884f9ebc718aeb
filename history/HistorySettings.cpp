/*
 * Settles a history's address, its waits, whether downloads are added and the instrument's name,
 * each from the caller's overrides first, then the settings file, then a default. The address is
 * parsed before the timeouts are read, since they are stored inside the parsed location. An
 * unusable address leaves the location empty and the parser's message in error, while the
 * instrument is still chosen.
 */
#include "history/HistorySettings.h"

#include "settings/SettingsStore.h"

#include <QFileInfo>

#include <tuple>

HistoryChoice ChooseHistory(const QString& settingsPath, const HistoryOverrides& overrides)
{
    const SettingsStore settings(settingsPath);
    const QString section = QStringLiteral("History");
    HistoryChoice choice;
    // off beats everything; a database named by the caller counts as enabled even where the file
    // says Enabled=0.
    choice.enabled =
        !overrides.off && (overrides.database || settings.ReadInteger(section, QStringLiteral("Enabled"), 1) != 0);

    QString address = overrides.database.value_or(QString()).trimmed();
    QString base;  // the command line's paths are the current folder's
    if (!overrides.database) {
        address = settings.ReadString(section, QStringLiteral("Database"), QString()).trimmed();
        base = QFileInfo(settingsPath).absolutePath();
    }
    // A blank address named by the caller is not replaced by the default: it goes to the parser as
    // it is.
    if (address.isEmpty() && !overrides.database)
        address = DefaultHistoryPath();
    choice.location = ParseHistoryLocation(address, &choice.error, base);
    if (choice.location) {
        // Out-of-range values fall back to the defaults; a statement limit of 0 is none.
        HistoryTimeouts& t = choice.location->timeouts;
        // ConnectTimeout=0 is under its least of 1 and keeps the default; StatementTimeout=0 is
        // accepted.
        for (const auto& [key, target, least] :
             {std::tuple{"ConnectTimeout", &t.connectSeconds, 1},
              std::tuple{"StatementTimeout", &t.statementSeconds, 0}, std::tuple{"LockTimeout", &t.lockSeconds, 1}}) {
            const int seconds = settings.ReadInteger(section, QLatin1String(key), *target);
            if (seconds >= least && seconds <= 86400)
                *target = seconds;
        }
    }

    choice.instrument = overrides.instrument.value_or(QString()).trimmed();
    if (choice.instrument.isEmpty())
        choice.instrument = settings.ReadString(section, QStringLiteral("Instrument"), QString()).trimmed();
    if (choice.instrument.isEmpty())
        choice.instrument = settings.ReadString(QStringLiteral("type"), QStringLiteral("ulo"), QString()).trimmed();
    if (choice.instrument.isEmpty())
        choice.instrument = UnnamedInstrument();
    return choice;
}

QString UnnamedInstrument() { return QStringLiteral("Неизвестно"); }
