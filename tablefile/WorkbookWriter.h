#pragma once
// The table as an OOXML workbook, written with libxlsxwriter: the first sheet holds
// every row from A1 on, row r of the table in sheet row r + 1, every cell as text.
#include "common/TableRow.h"

#include <QByteArray>
#include <QString>

namespace tablefile {

// The most rows a sheet holds.
inline constexpr qsizetype kWorkbookMaxRows = 1048576;

// The bytes of the workbook file, built in tempDir (libxlsxwriter writes files only) and
// checked whole before they are handed over. On failure *reason says why, in a sentence.
[[nodiscard]] bool BuildWorkbook(const TableRows& rows, const QString& tempDir, QByteArray* workbook,
                                 QString* reason);

}  // namespace tablefile
