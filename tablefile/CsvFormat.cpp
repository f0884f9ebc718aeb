/*
 * Writes table rows as CSV and leaves reading to the shared table text reader. EncodeCsv puts the
 * byte-order mark first and then passes each row to AppendCsvRecord, which can also extend
 * existing output record by record.
 */
#include "tablefile/CsvFormat.h"

#include "tablefile/TableTextReader.h"
#include "tablefile/TextCodec.h"

#include <algorithm>

namespace tablefile {
namespace {

bool NeedsQuotes(QByteArrayView cell)
{
    return std::any_of(cell.begin(), cell.end(), [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

}  // namespace

void AppendCsvRecord(QByteArray& out, const TableRow& row, const QString* extra)
{
    const std::size_t fields = row.size() + (extra ? 1 : 0);
    for (std::size_t c = 0; c < fields; ++c) {
        if (c > 0)
            out.append(',');
        CellScratch scratch;
        const QByteArray cell = c < row.size() ? row.View(c, scratch).toUtf8() : extra->toUtf8();
        // Checking UTF-8 bytes is enough: the four characters are ASCII and never occur inside a
        // multi-byte sequence.
        if (!NeedsQuotes(cell)) {
            out.append(cell);
            continue;
        }
        out.append('"');
        // A cell a"b comes out as "a""b".
        for (const char ch : cell) {
            if (ch == '"')
                out.append('"');
            out.append(ch);
        }
        out.append('"');
    }
    out.append("\r\n", 2);
}

QByteArray EncodeCsv(const TableRows& rows)
{
    QByteArray out;
    // Only a capacity guess: 3 bytes for the mark and two per UTF-16 unit, which suits Cyrillic;
    // longer text still fits by reallocating.
    qsizetype estimate = 3;
    for (const TableRow& row : rows) {
        CellScratch scratch;
        for (std::size_t c = 0; c < row.size(); ++c)
            estimate += row.View(c, scratch).size() * 2;
        estimate += 10;
    }
    out.reserve(estimate);
    out.append(kUtf8Mark);
    for (const TableRow& row : rows)
        AppendCsvRecord(out, row);
    return out;
}

TableRows DecodeCsv(QByteArrayView bytes) { return ReadTableText(TextLayout::Csv, bytes); }

}  // namespace tablefile
