#pragma once
// A check of a finished workbook file before it replaces anything. libxlsxwriter does
// not notice when a write to its working files fails (a full or size-limited temporary
// folder) and then closes a truncated workbook as a success; this catches that.
#include <QByteArrayView>
#include <QString>

namespace tablefile {

// Every part of the zip package inflates to its recorded size and checksum, every XML
// part is well-formed, and the first sheet holds the expected numbers of row and cell
// elements. On a fault *reason says what, in a sentence.
[[nodiscard]] bool CheckWorkbook(QByteArrayView zip, qsizetype expectedRows, qsizetype expectedCells, QString* reason);

}  // namespace tablefile
