#pragma once
// A complete command-line download goes into the archive history, as the window's does.
#include "history/HistorySettings.h"

#include <QStringList>

#include <optional>

namespace cli {
// Adds the download's archive lines (8,191 and "System info") for the instrument the
// options and settings.ini name, unless the history is turned off. Says what it did in
// one line on standard error; a history that cannot be written is that line and no
// more: the download's own outcome stands. port and baud: what the download used.
void AddDownloadToHistory(const HistoryOverrides& overrides, const QStringList& lines, const QString& port, int baud);
}  // namespace cli
