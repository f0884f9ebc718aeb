/*
 * Loads the measuring units of the given substances from the settings store into a map, looks one
 * up there, and saves one back.
 */
#include "analysis/Units.h"

#include "analysis/Limits.h"

namespace analysis {

Units ReadUnits(const SettingsStore& settings, const QStringList& substances)
{
    Units units;
    for (const QString& name : substances) {
        // A name LimitKeyProblem objects to is not looked up, so UnitOf gives an empty unit for
        // it.
        if (!LimitKeyProblem(name).isEmpty())
            continue;
        const QString unit = settings.ReadString(kUnitsSection, name, QString()).trimmed();
        if (!unit.isEmpty())
            units[name] = unit;
    }
    return units;
}

QString UnitOf(const Units& units, const QString& substance)
{
    const auto it = units.find(substance);
    return it == units.end() ? QString() : it->second;
}

bool WriteUnit(SettingsStore& settings, const QString& substance, const QString& unit, QString* error)
{
    return settings.WriteString(kUnitsSection, substance, unit.trimmed(), error);
}

}  // namespace analysis
