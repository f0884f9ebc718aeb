#pragma once
// The steps of reading a table file, for the readers of this folder: open, survey (the
// encoding, the lines, what the table would cost), then the rows one by one.
#include "tablefile/TableFile.h"
#include "tablefile/TableTextReader.h"

class QFile;

namespace tablefile {

struct TableFileSurvey {
    DetectedEncoding encoding{TextEncoding::Cp1251, 0};
    qint64 lines = 0;        // at least the rows the file gives
    qint64 longestLine = 0;  // bytes
    qint64 memory = 0;       // TableMemoryEstimate of the file
    // Where a second reader may start: just after the first LF byte from the middle of
    // the file on (-1 when there is none), and the lines before it.
    qint64 middle = -1;
    qint64 linesBeforeMiddle = 0;
    // Why the file is no text (a picture renamed ".tx1"), or empty when it is text.
    QString notText;
};

// Opens a regular file of at most kMaxTableFileBytes for reading.
[[nodiscard]] bool OpenTableFile(const QString& path, QFile& file, QString* reason);
// The first pass over the whole file. A table file must be text: one that is not is
// refused with survey->notText as the reason, unless the caller reads other bytes too
// (an archive image) and asks for AnyBytes.
enum class Content { Text, AnyBytes };
[[nodiscard]] bool SurveyTableFile(QFile& file, TableFileSurvey* survey, QString* reason,
                                   Content content = Content::Text);
// The second pass: each row to sink, in file order. A file that now gives more rows
// than the survey counted has changed in between, and is refused.
[[nodiscard]] bool ReadSurveyedRows(QFile& file, TableFileKind kind, const TableFileSurvey& survey, const RowSink& sink,
                                    QString* reason,
                                    TableTextReader::Sharing sharing = TableTextReader::Sharing::Shared);
// The rows of a surveyed ".tx1" file read by two threads, each from its half.
[[nodiscard]] bool ReadInHalves(const QString& path, const TableFileSurvey& survey, TableRows& rows, QString* reason);
// Why a file is refused when its table would cost more than the budget.
QString TooLargeReason(const TableFileSurvey& survey, qint64 budget);

}  // namespace tablefile
