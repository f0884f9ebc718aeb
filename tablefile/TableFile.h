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

// The whole ".tx1" text of a table, line ends included, encoded for the file:
// windows-1251 without a byte-order mark, or UTF-8 with the mark when a cell holds a
// character windows-1251 cannot hold.
QByteArray EncodeTx1(const TableRows& rows);
// The ".tx1" lines of a table as UTF-8 text without a byte-order mark, for standard
// output (terminals and pipes speak UTF-8; files keep their own encoding).
QByteArray EncodeTableText(const TableRows& rows);
// The rows of a ".tx1" text (three cells a row), one per line. Text without any line
// (an empty file) gives no rows at all.
TableRows DecodeTx1(const QByteArray& bytes);

// Writes rows to path in the format its name asks for, through a temporary file renamed
// over the target, so a failure leaves no partial file and an old file whole.
// On failure *error holds the message for the operator.
[[nodiscard]] bool WriteTableFile(const QString& path, const TableRows& rows, QString* error);
// Reads a ".tx1" or ".csv" table (".xlsx" is not read). On failure rows are untouched.
[[nodiscard]] bool ReadTableFile(const QString& path, TableRows& rows, QString* error);

// As above, in the given format whatever the name's ending: Save writes ".tx1" and
// Export a workbook under names the operator chose freely.
[[nodiscard]] bool WriteTableFileAs(const QString& path, TableFileKind kind, const TableRows& rows, QString* error);
[[nodiscard]] bool ReadTableFileAs(const QString& path, TableFileKind kind, TableRows& rows, QString* error);

// The file Save writes for the name chosen in its dialog: ".tx1" appended unless the
// name already ends in it (any letter case).
QString Tx1SaveName(const QString& chosenName);

// The operator's messages: Cannot create file "<path>". <reason>  /  Cannot open file "<path>". <reason>
QString CannotCreateMessage(const QString& path, const QString& reason);
QString CannotOpenMessage(const QString& path, const QString& reason);

// File dialog filters, in Qt's "description (patterns)" form.
QString Tx1SaveFilter();         // *.tx1 (*.tx1)
QString Tx1OpenFilter();         // .tx1 (*.tx1)
QString WorkbookExportFilter();  // Документ Excel (*.xlsx *.xls)

// The largest file Open reads; a bigger one is refused with a message instead of
// exhausting memory (a million-row table is about 40 MB).
inline constexpr qint64 kMaxTableFileBytes = qint64(512) * 1024 * 1024;
