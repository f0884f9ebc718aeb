#pragma once
// The history options the commands share: --db URL, --instrument NAME, --no-history
// (each value also as --option=VALUE).
#include "history/HistorySettings.h"

#include <QStringList>

namespace cli {
enum class OptionTaken { No, Yes, MissingValue };
// Takes the history option at args[*i] (and its value, advancing *i); No when args[*i]
// is none of them. allowOff: whether --no-history is one (the download's).
OptionTaken TakeHistoryOption(const QStringList& args, qsizetype* i, HistoryOverrides* overrides, bool allowOff);
// Takes "--name VALUE" or "--name=VALUE" at args[*i].
OptionTaken TakeValueOption(const QStringList& args, qsizetype* i, const QString& name, QString* value);
}  // namespace cli
