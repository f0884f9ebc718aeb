/*
 * Wraps ReadTimeBound for the command line, adding a message that quotes the option and the typed
 * text.
 */
#include "cli/TimeBounds.h"

#include <QCoreApplication>

std::optional<DateTimeFields> cli::ReadBoundOption(const char* option, const QString& text, BoundEnd end,
                                                   QString* error)
{
    const std::optional<DateTimeFields> bound = ReadTimeBound(text, end);
    // Only a failure writes *error, so a good bound leaves the caller's string as it was.
    if (!bound)
        *error = QCoreApplication::translate("Cli",
                                             "%1: «%2» — не дата (YYYY-MM-DD[ HH:MM[:SS]] или DD.MM.YYYY[ HH:MM[:SS]])")
                     .arg(QLatin1String(option), text);
    return bound;
}
