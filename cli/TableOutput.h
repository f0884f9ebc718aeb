#pragma once
// Where a command's table goes: a file by --out (its format by the name's ending), or
// standard output as UTF-8 text in the .tx1 line form.
#include "common/TableRow.h"

#include <QString>
#include <QStringList>

namespace cli {
// Prints one message line on standard error, in the terminal's encoding.
void PrintError(const QString& command, const QString& message);
// Prints text for people on standard output, UTF-8.
void PrintText(const QString& text);
// Writes rows to outPath, or to standard output when it is empty. On failure the
// reason goes to standard error under the command's name and the result is false.
// labels, when given: a fourth column (WriteLabelledTableFile).
[[nodiscard]] bool WriteTableOutput(const QString& command, const QString& outPath, const TableRows& rows,
                                    const QStringList* labels = nullptr);
}  // namespace cli
