#pragma once
// One archive line to one row of the results table. The decoding thread and the
// command line both go through here, so their tables cannot differ.
#include "common/TableRow.h"

#include <QChar>
#include <QStringView>

enum class LineKind {
    Row,        // a record: the row was written
    Empty,      // the empty-record marker: no row
    NotRecord,  // not an archive line: the row is untouched
};

// Fills row with column 0 the date-time, 1 the concentration (with decimalPoint),
// 2 the substance, when the line holds a record.
LineKind DecodeArchiveLine(QStringView line, QChar decimalPoint, TableRow& row);
