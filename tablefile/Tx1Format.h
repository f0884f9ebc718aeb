#pragma once
// Writing the ".tx1" format: one line a row, cells joined by commas, a cell enclosed in
// double quotes when it holds a double quote, a comma or a character U+0001..U+0020,
// CR LF after every line.
#include "common/TableRow.h"
#include "tablefile/TextCodec.h"

#include <QByteArray>
#include <QStringList>

namespace tablefile {

// Whether every cell of the row has windows-1251 bytes.
bool RowFitsCp1251(const TableRow& row);

// Appends the row's line, CR LF included: in windows-1251 (a character without a byte
// there becomes '?', so check RowFitsCp1251 first) or in UTF-8. extra, when given, is a
// fourth cell (a label the readers of the format pass over).
void AppendTx1Line(QByteArray& out, const TableRow& row, bool cp1251, const QString* extra = nullptr);

// Watches the windows-1251 bytes of a file as they are written: without a mark the
// reader takes text that looks like UTF-8, or starts like a mark, as such, so a file
// whose bytes happen to do so must be written as UTF-8 with the mark instead.
class Cp1251OutputCheck {
public:
    void Feed(QByteArrayView bytes);
    bool ReadsBackAsWritten() const;

private:
    EncodingDetector detector_;
};

// The file's bytes: windows-1251 without a byte-order mark, or UTF-8 with one when some
// cell holds a character windows-1251 has no byte for (so nothing is lost), or when the
// windows-1251 bytes would not read back as such.
QByteArray EncodeTx1Text(const TableRows& rows);

// The same lines in UTF-8 without a byte-order mark: the table as text for a terminal
// or a pipe; labels, when given, a fourth cell for each row.
QByteArray EncodeTx1Utf8Lines(const TableRows& rows, const QStringList* labels = nullptr);

}  // namespace tablefile
