#pragma once
// The ".tx1" line format: one line a row, cells joined by commas, a cell enclosed in
// double quotes when it holds a double quote, a comma or a character U+0001..U+0020.
#include "common/TableRow.h"

#include <QByteArray>
#include <QStringView>

namespace tablefile {

// Whether the cell must stand in double quotes.
bool Tx1NeedsQuotes(QStringView cell);

// The file's bytes: windows-1251 without a byte-order mark, or UTF-8 with one when some
// cell holds a character windows-1251 has no byte for (so nothing is lost).
QByteArray EncodeTx1Text(const TableRows& rows);

// The cells of a row from one line (no line end inside): field k goes into column k,
// fields after the third are ignored, columns without a field are left empty.
void ScanTx1Line(QStringView line, TableRow& row);

// The rows of a whole text: one row per line, lines split at CR LF, lone CR and lone LF;
// text after the last line end is a last line when it is not empty.
TableRows ScanTx1Text(QStringView text);

}  // namespace tablefile
