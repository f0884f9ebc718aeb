#pragma once
// A table for people on standard output: columns padded to their widest cell, two
// blanks apart, numbers aligned on the right; UTF-8.
#include <QList>
#include <QStringList>

namespace cli {

// rows[0] is the header row; rightAligned[c] says how column c is aligned.
void PrintTextTable(const QList<QStringList>& rows, const QList<bool>& rightAligned);

}  // namespace cli
