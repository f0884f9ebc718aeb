#pragma once
// Limits per substance that the operator enters, kept in settings.ini, section
// [Limits], one key per substance name: "толуол=50". A figure above its substance's
// limit is shown red.
#include "settings/SettingsStore.h"

#include <QString>

#include <map>
#include <optional>

namespace analysis {

inline const QString kLimitsSection = QStringLiteral("Limits");

using Limits = std::map<QString, double>;

// The limit of each named substance that has one: a number with either separator.
// Empty or unreadable values count as no limit.
Limits ReadLimits(const SettingsStore& settings, const QStringList& substances);

// Why a substance name cannot be a key of the settings file (it holds "=", a line
// break, begins with "[" or ";", or has blanks at its ends), or empty when it can.
QString LimitKeyProblem(const QString& substance);

// Writes the limit, or an empty value for none. A refused write gives the settings
// store's message in *error.
[[nodiscard]] bool WriteLimit(SettingsStore& settings, const QString& substance, std::optional<double> limit,
                              QString* error);

// The text a limit is written and shown with: the shortest that reads back the same,
// with the given decimal separator.
QString LimitText(double limit, QChar decimalPoint = u'.');

inline bool AboveLimit(const std::optional<double>& figure, const std::optional<double>& limit)
{
    return figure && limit && *figure > *limit;
}

std::optional<double> LimitOf(const Limits& limits, const QString& substance);

}  // namespace analysis
