#pragma once
// Reading the ".tx1" format from bytes in memory: lines split at CR LF, lone CR and lone
// LF; the fields of a line scanned by the format's rules; three cells a row.
#include "common/TableRow.h"

#include <QByteArrayView>

namespace tablefile {

// The rows of a file's bytes, whatever its encoding (see DetectEncoding). Text after the
// last line end is a last line when it is not empty, so an empty file gives no rows.
TableRows ReadTx1Rows(QByteArrayView bytes);

}  // namespace tablefile
