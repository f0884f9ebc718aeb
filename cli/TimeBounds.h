#pragma once
// The --from and --to of every command that takes a period, read by the one grammar of
// common/DateTimeText and refused with one message.
#include "common/DateTimeText.h"

#include <QString>

#include <optional>

namespace cli {
// The bound `text` gives for `option` ("--from" or "--to"); empty with *error the usage
// message when the text is no date and time.
std::optional<DateTimeFields> ReadBoundOption(const char* option, const QString& text, BoundEnd end, QString* error);
}  // namespace cli
