#pragma once
// The steps of reading a table file, for the readers of this folder: open, survey (the
// encoding, the lines, what the table would cost), then the rows one by one.
#include "tablefile/TableFile.h"
#include "tablefile/TableTextReader.h"

class QFile;

namespace tablefile {

struct TableFileSurvey {
    DetectedEncoding encoding{TextEncoding::Cp1251, 0};
    qint64 lines = 0;   // at least the rows the file gives
    qint64 longestLine = 0;  // bytes
    qint64 memory = 0;       // TableMemoryEstimate of the file
};

// Opens a regular file of at most kMaxTableFileBytes for reading.
[[nodiscard]] bool OpenTableFile(const QString& path, QFile& file, QString* reason);
// The first pass over the whole file.
[[nodiscard]] bool SurveyTableFile(QFile& file, TableFileSurvey* survey, QString* reason);
// The second pass: each row to sink, in file order. A file that now gives more rows
// than the survey counted has changed in between, and is refused.
[[nodiscard]] bool ReadSurveyedRows(QFile& file, TableFileKind kind, const TableFileSurvey& survey,
                                    const RowSink& sink, QString* reason,
                                    TableTextReader::Sharing sharing = TableTextReader::Sharing::Shared);
// Why a file is refused when its table would cost more than the budget.
QString TooLargeReason(const TableFileSurvey& survey, qint64 budget);

}  // namespace tablefile
