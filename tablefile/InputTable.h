#pragma once
// Any input a command reads a table from: a table file (".tx1", ".csv": a name with an
// ending of the format list, TableFormats.h), a 65,536-byte archive image, or a text of
// archive lines (16 hexadecimal digits a line, as a download writes them). Archive inputs
// are decoded exactly as a download's lines are, and keep each record's 8 bytes.
#include "common/TableRow.h"

#include <QByteArray>
#include <QString>

#include <vector>

enum class InputKind { TableFile, ArchiveImage, ArchiveLines };

struct InputTable {
    InputKind kind = InputKind::TableFile;
    TableRows rows;               // the header row (or a table file's first line), then the data rows
    std::vector<QByteArray> raw;  // archive inputs: each data row's 8 record bytes, in row order; else empty
};

// A table file by the name's ending (any format of the list, case-insensitive; one that
// is not read is refused when read), else by size: 65,536 bytes is an archive image,
// anything else a text of archive lines.
InputKind InputKindOf(const QString& path, qint64 size);

// Reads an archive: a 65,536-byte image, or else a text of archive lines. A text may
// close with "System info" or not: its last line is a record unless it is the closing
// line, and blank lines at its end are passed over. Decoding stops at a line that is not a record: the rows before it
// are kept and *error names the line (the result is still true; *stoppedEarly tells). A file that cannot be read gives
// false with *error.
[[nodiscard]] bool ReadArchiveInput(const QString& path, InputTable* table, QString* error,
                                    bool* stoppedEarly = nullptr);

// Reads path as InputKindOf says: a table file as ReadTableFile does (a format that is not
// read refused by its name), an archive as above.
[[nodiscard]] bool ReadInputTable(const QString& path, InputTable* table, QString* error, bool* stoppedEarly = nullptr);
