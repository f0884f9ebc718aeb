#pragma once
// Reading and writing the results table as a file: the program's own ".tx1" format,
// CSV and an OOXML workbook (the list of formats is TableFormats.h). Shared by the window
// and the command line.
#include "common/TableRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

enum class TableFileKind { Tx1, Csv, Xlsx };

// By the name's ending (case-insensitive), as the format list has them: ".csv" CSV,
// ".xlsx" or ".xls" workbook, anything else ".tx1".
TableFileKind TableFileKindOf(const QString& path);

// The whole ".tx1" text of a table, line ends included, encoded for the file:
// windows-1251 without a byte-order mark, or UTF-8 with the mark when a cell holds a
// character windows-1251 cannot hold.
QByteArray EncodeTx1(const TableRows& rows);
// The ".tx1" lines of a table as UTF-8 text without a byte-order mark, for standard
// output (terminals and pipes speak UTF-8; files keep their own encoding). labels, when
// given, a fourth cell for each row (as WriteLabelledTableFile).
QByteArray EncodeTableText(const TableRows& rows, const QStringList* labels = nullptr);
// The rows of a ".tx1" text (three cells a row), one per line. Text without any line
// (an empty file) gives no rows at all.
TableRows DecodeTx1(const QByteArray& bytes);

// A table handed over row by row, as many times as a writer asks (the ".tx1" writer
// takes a second pass when the table turns out to need UTF-8). The visitor returns
// false to stop; the source returns false when it stopped or could not give every row,
// and then sets *error to the operator's message when the fault was its own.
using RowVisitor = std::function<bool(const TableRow&)>;
using RowSource = std::function<bool(const RowVisitor& visit, QString* error)>;

// Writes rows to path in the format its name asks for, through a temporary file renamed
// over the target, so a failure leaves no partial file and an old file whole.
// On failure *error holds the message for the operator.
[[nodiscard]] bool WriteTableFile(const QString& path, const TableRows& rows, QString* error);
// As WriteTableFile, with a fourth column: labels[i] for rows[i] (the header row's
// included; rows beyond the labels have none). The readers of ".tx1" and ".csv" take the
// first three columns, so such a file reads back as the three-column table.
[[nodiscard]] bool WriteLabelledTableFile(const QString& path, const TableRows& rows, const QStringList& labels,
                                          QString* error);
// Reads a table in the format its name's ending asks for; a format that is not read
// (a workbook) is refused by its name. On failure rows are untouched.
[[nodiscard]] bool ReadTableFile(const QString& path, TableRows& rows, QString* error);

// As above, in the given format whatever the name's ending: Save writes ".tx1" and
// Export a workbook under names the operator chose freely.
[[nodiscard]] bool WriteTableFileAs(const QString& path, TableFileKind kind, const TableRows& rows, QString* error);
[[nodiscard]] bool ReadTableFileAs(const QString& path, TableFileKind kind, TableRows& rows, QString* error);
// As above, refusing a file whose table would take more than memoryBudget bytes
// (TableMemoryEstimate); the form above allows what is left of kMemoryLimitBytes.
[[nodiscard]] bool ReadTableFileAs(const QString& path, TableFileKind kind, TableRows& rows, QString* error,
                                   qint64 memoryBudget);
// Writes the rows a source gives, one at a time: memory does not grow with the table.
[[nodiscard]] bool WriteTableFileFrom(const QString& path, TableFileKind kind, const RowSource& rows, QString* error);
// Copies a table into another file, each format by its name's ending, row by row:
// however large the input, memory stays that of a few rows.
[[nodiscard]] bool ConvertTableFile(const QString& in, const QString& out, QString* error);

// The file Save writes for the name chosen in its dialog: ".tx1" appended unless the
// name already ends in it (any letter case).
QString Tx1SaveName(const QString& chosenName);
// The file Export writes: ".xlsx" appended unless the name already ends in ".xlsx" or
// ".xls" (any letter case), so that a spreadsheet program knows the file.
QString WorkbookSaveName(const QString& chosenName);

// The operator's messages: Cannot create file "<path>". <reason>  /  Cannot open file "<path>". <reason>
QString CannotCreateMessage(const QString& path, const QString& reason);
QString CannotOpenMessage(const QString& path, const QString& reason);

// The largest file Open reads; a bigger one is refused with a message instead of
// exhausting memory (a million-row table is about 40 MB).
inline constexpr qint64 kMaxTableFileBytes = qint64(512) * 1024 * 1024;

// The memory the program keeps within, the window with its table and chart included: a
// file whose table would not fit in what is left is refused before it is read.
inline constexpr qint64 kMemoryLimitBytes = qint64(2) * 1024 * 1024 * 1024;

// What reading a file's lines into the table and charting them may take at most: each
// row, its cells' strings (counted as if no text were shared), the chart pass's copy
// and the chart's point, the longest line while it is read, and the reader's own needs.
qint64 TableMemoryEstimate(qint64 lines, qint64 contentBytes, qint64 longestLineBytes);
// This process's resident memory now, or 0 where the system does not tell.
qint64 ResidentMemoryBytes();
