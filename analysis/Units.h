#pragma once
// The unit each substance is measured in ("мг/м³", "ppm", "% НКПР"), kept in
// settings.ini, section [Units], one key per substance name, and shown beside every
// figure, axis and limit of it. The instrument's archive does not say.
#include "settings/SettingsStore.h"

#include <QString>

#include <map>

namespace analysis {

inline const QString kUnitsSection = QStringLiteral("Units");

using Units = std::map<QString, QString>;

// The unit of each named substance that has one (blanks around it dropped).
Units ReadUnits(const SettingsStore& settings, const QStringList& substances);
// Empty when the substance has none.
QString UnitOf(const Units& units, const QString& substance);
// Writes the unit, or an empty value for none. A refused write gives the settings
// store's message in *error.
[[nodiscard]] bool WriteUnit(SettingsStore& settings, const QString& substance, const QString& unit, QString* error);

}  // namespace analysis
