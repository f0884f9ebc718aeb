#pragma once
// CSV after RFC 4180, in UTF-8 with a byte-order mark so that spreadsheet programs take
// the Cyrillic right: fields holding a comma, a double quote, CR or LF stand in double
// quotes with inner quotes doubled; every record ends with CR LF; header row first.
#include "common/TableRow.h"

#include <QByteArray>
#include <QByteArrayView>

namespace tablefile {

// Appends one record, CR LF included (the file's mark is the caller's); extra, when
// given, is a fourth field.
void AppendCsvRecord(QByteArray& out, const TableRow& row, const QString* extra = nullptr);

QByteArray EncodeCsv(const TableRows& rows);

// Reads records of any width into three cells (further fields ignored, missing ones
// empty). Quoted fields may span lines; CR LF, lone LF and lone CR all end a record.
// Without a byte-order mark the text is taken as the ".tx1" reader takes it.
TableRows DecodeCsv(QByteArrayView bytes);

}  // namespace tablefile
