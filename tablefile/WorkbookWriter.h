#pragma once
// The table as an OOXML workbook, written with libxlsxwriter: the first sheet holds
// every row from A1 on, row r of the table in sheet row r + 1, every cell as text.
#include "common/TableRow.h"

#include <QString>

namespace tablefile {

// The most rows a sheet holds.
inline constexpr qsizetype kWorkbookMaxRows = 1048576;

// Writes the workbook into the file at localPath (created or replaced); libxlsxwriter
// keeps its working files in tempDir. On failure *reason says why, in a sentence.
[[nodiscard]] bool WriteWorkbookFile(const QString& localPath, const QString& tempDir, const TableRows& rows,
                                     QString* reason);

}  // namespace tablefile
