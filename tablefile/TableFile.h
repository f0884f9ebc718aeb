#pragma once
// Reading and writing the results table as a file: the program's own ".tx1" format,
// CSV and an OOXML workbook. Shared by the window and the command line.
#include "common/TableRow.h"
#include <QByteArray>
#include <QString>

enum class TableFileKind { Tx1, Csv, Xlsx };

// By the name's ending (case-insensitive): ".csv" CSV, ".xlsx" or ".xls" workbook,
// anything else ".tx1".
TableFileKind TableFileKindOf(const QString& path);

// The whole ".tx1" text of a table, line ends included, encoded for the file.
QByteArray EncodeTx1(const TableRows& rows);
// The rows of a ".tx1" text (three cells a row).
TableRows DecodeTx1(const QByteArray& bytes);

// Writes rows to path in the format its name asks for, through a temporary file renamed
// over the target, so a failure leaves no partial file and an old file whole.
// On failure *error holds the message for the operator.
[[nodiscard]] bool WriteTableFile(const QString& path, const TableRows& rows, QString* error);
// Reads a ".tx1" or ".csv" table (".xlsx" is not read). On failure rows are untouched.
[[nodiscard]] bool ReadTableFile(const QString& path, TableRows& rows, QString* error);
