#pragma once
// A complete command-line download goes into the archive history, as the window's does.
#include "history/HistorySettings.h"

#include <QStringList>

#include <optional>

namespace cli {
// Before the download: a --db that is no usable address is a usage error; with
// required (--history-required), a history that cannot be written now (no server, a
// damaged file, no right to write) ends the command before the instrument is asked.
// False after the reason went to standard error, with the exit code in *exitCode.
[[nodiscard]] bool CheckDownloadHistory(const HistoryOverrides& overrides, bool required, int* exitCode);

// Adds the download's archive lines (8,191 and "System info") for the instrument the
// options and settings.ini name, unless the history is turned off. Says what it did in
// one line on standard error; a history that cannot be written is that line and no
// more: the download's own outcome stands. port and baud: what the download used.
// False when the history was to be written and was not.
bool AddDownloadToHistory(const HistoryOverrides& overrides, const QStringList& lines, const QString& port, int baud);
}  // namespace cli
