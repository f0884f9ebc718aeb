#pragma once
// Limits per substance that the operator enters, kept in settings.ini, section
// [Limits], one key per substance name: "толуол=50;150;300" — the 8-hour limit (each
// shift's TWA is held against it), the 15-minute limit (the STEL figures) and a ceiling
// (the highest reading). A single number is the 8-hour limit alone; any part may be left
// empty ("толуол=;150").
#include "settings/SettingsStore.h"

#include <QString>

#include <map>
#include <optional>

namespace analysis {

inline const QString kLimitsSection = QStringLiteral("Limits");

struct SubstanceLimits {
    std::optional<double> twa8, stel15, ceiling;

    bool Empty() const { return !twa8 && !stel15 && !ceiling; }
    bool operator==(const SubstanceLimits&) const = default;
};

using Limits = std::map<QString, SubstanceLimits>;

// "A[;B[;C]]", each part a number with either separator or empty; empty for any other
// text (a value that does not read counts as no limit at all).
std::optional<SubstanceLimits> ReadSubstanceLimits(QStringView text);
// The value settings.ini keeps: "50", "50;150", ";150", "50;;300"; empty for no limits.
QString SubstanceLimitsText(const SubstanceLimits& limits);

// The limits of each named substance that has some.
Limits ReadLimits(const SettingsStore& settings, const QStringList& substances);

// Why a substance name cannot be a key of the settings file (it holds "=", a line
// break, begins with "[" or ";", or has blanks at its ends), or empty when it can.
QString LimitKeyProblem(const QString& substance);

// Writes the limits, or an empty value for none. A refused write gives the settings
// store's message in *error.
[[nodiscard]] bool WriteLimits(SettingsStore& settings, const QString& substance, const SubstanceLimits& limits,
                               QString* error);

// The text a limit is written and shown with: the shortest that reads back the same,
// with the given decimal separator.
QString LimitText(double limit, QChar decimalPoint = u'.');

inline bool AboveLimit(const std::optional<double>& figure, const std::optional<double>& limit)
{
    return figure && limit && *figure > *limit;
}

SubstanceLimits LimitsOf(const Limits& limits, const QString& substance);

}  // namespace analysis
