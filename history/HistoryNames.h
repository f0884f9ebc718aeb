#pragma once
// The names a history keeps (instruments, substances): what it accepts and how one is
// shown. A name is at most kMaxHistoryNameLength characters and holds no control
// characters (a line break, an escape that would drive a terminal); both databases
// refuse the same names alike, before anything is written.
#include "history/HistoryStatus.h"

#include <QString>
#include <QStringView>

struct HistoryBatch;

inline constexpr qsizetype kMaxHistoryNameLength = 1000;

// Whether name may be stored.
bool IsStorableName(QStringView name);

// name as one line of text for a terminal or a message: each control character as
// "\xHH" (or "\uHHHH"), so that nothing a name holds acts on the screen.
QString PrintableName(QStringView name);

// Refuses (HistoryFault::Failed, the reason) an instrument name or a batch with a
// substance name that may not be stored.
[[nodiscard]] HistoryStatus CheckHistoryNames(const QString& instrument, const HistoryBatch& batch);
