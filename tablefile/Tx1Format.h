#pragma once
// Writing the ".tx1" format: one line a row, cells joined by commas, a cell enclosed in
// double quotes when it holds a double quote, a comma or a character U+0001..U+0020,
// CR LF after every line.
#include "common/TableRow.h"

#include <QByteArray>

namespace tablefile {

// The file's bytes: windows-1251 without a byte-order mark, or UTF-8 with one when some
// cell holds a character windows-1251 has no byte for (so nothing is lost).
QByteArray EncodeTx1Text(const TableRows& rows);

// The same lines in UTF-8 without a byte-order mark: the table as text for a terminal
// or a pipe.
QByteArray EncodeTx1Utf8Lines(const TableRows& rows);

}  // namespace tablefile
