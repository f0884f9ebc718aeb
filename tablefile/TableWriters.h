#pragma once
// The writers of the table formats (TableFileWriting.cpp), for the format list.
#include "tablefile/TableFile.h"

namespace tablefile {

[[nodiscard]] bool WriteTx1File(const QString& path, const RowSource& rows, QString* error);
[[nodiscard]] bool WriteCsvFile(const QString& path, const RowSource& rows, QString* error);
[[nodiscard]] bool WriteWorkbookFile(const QString& path, const RowSource& rows, QString* error);

}  // namespace tablefile
