#pragma once
// From archive bytes to archive lines, and from archive lines to table rows: the one
// definition the download, the decoding pass and the command line share.
#include "common/TableRow.h"
#include "decode/LineDecoder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QStringList>

#include <vector>

// The archive lines of one block's 128 data bytes, appended to lines in address order:
// one line per 8-byte group. The last block of the archive gives its first 15 groups
// and then the closing line "System info" in place of group 15.
void AppendBlockLines(QByteArrayView data, bool lastBlock, QStringList& lines);

// The lines a complete download gives for a 65,536-byte archive image: 8,191 archive
// lines and "System info".
QStringList LinesOfImage(QByteArrayView image);

// A text of archive lines (LF or CR LF line ends), one list entry per line. A final
// line end does not start another (empty) line.
QStringList LinesOfText(QByteArrayView text);

// The walk every decoding makes over a download's lines, the decoding pass's and
// DecodeLines' alike: the lines in order, but for a closing last line ("System info",
// never examined); each line that holds a record becomes a row, an empty-record marker
// none, and the walk ends at the first line that is not a record.
class ArchiveLineWalk {
public:
    // closed: the last line closes a download.
    ArchiveLineWalk(const QStringList& lines, bool closed, QChar decimalPoint);

    bool AtEnd() const { return next_ >= end_; }
    // Decodes the next line, appending its row to rows when it holds a record. After a
    // line that is not a record the walk is at its end.
    LineKind Next(TableRows& rows);
    // The index of the line Next decoded last.
    qsizetype Index() const { return next_ - 1; }

private:
    const QStringList& lines_;
    QChar decimalPoint_;
    qsizetype next_ = 0;
    qsizetype end_;
};

struct DecodedLines {
    TableRows rows;            // the header row, then one row per record
    qsizetype notRecord = -1;  // index of the line that is not a record (decoding stopped there), or -1
};

// Decodes lines as the decoding pass does: every line but a closing one, empty-record
// markers passed over, the end at a line that is not a record. closed: the last line
// closes a download ("System info") and is never examined. raw, when given, receives
// each row's 8 record bytes in row order.
DecodedLines DecodeLines(const QStringList& lines, bool closed, QChar decimalPoint,
                         std::vector<QByteArray>* raw = nullptr);
