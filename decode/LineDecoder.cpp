#include "decode/LineDecoder.h"

#include "decode/ArchiveRecord.h"

LineKind DecodeArchiveLine(QStringView line, QChar decimalPoint, TableRow& row)
{
    if (IsEmptyRecordLine(line))
        return LineKind::Empty;
    const std::optional<TArchiveRecord> record = ParseArchiveLine(line);
    if (!record)
        return LineKind::NotRecord;
    row[0] = FormatRecordDateTime(*record);
    row[1] = FormatConcentration(*record, decimalPoint);
    row[2] = SubstanceName(record->SubstanceCode);
    return LineKind::Row;
}
