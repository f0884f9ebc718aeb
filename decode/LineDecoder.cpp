#include "decode/LineDecoder.h"

#include "decode/ArchiveRecord.h"

LineKind DecodeArchiveLine(QStringView line, QChar decimalPoint, TableRow& row)
{
    if (IsEmptyRecordLine(line))
        return LineKind::Empty;
    const std::optional<TArchiveRecord> record = ParseArchiveLine(line);
    if (!record)
        return LineKind::NotRecord;
    // Straight into the row's packed cells; a text of another shape (a three-digit day,
    // a separator other than ',' or '.') becomes a string.
    char16_t text[kRecordTextUnits];
    std::size_t size = WriteRecordDateTime(*record, text);
    if (!row.SetPacked(0, text, size))
        row.Set(0, QString(reinterpret_cast<const QChar*>(text), qsizetype(size)));
    size = WriteConcentration(*record, decimalPoint, text);
    if (!row.SetPacked(1, text, size))
        row.Set(1, QString(reinterpret_cast<const QChar*>(text), qsizetype(size)));
    row.Set(2, SubstanceName(record->SubstanceCode));
    return LineKind::Row;
}
