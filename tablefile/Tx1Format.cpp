#include "tablefile/Tx1Format.h"

#include "tablefile/TextCodec.h"

#include <algorithm>

namespace tablefile {
namespace {

inline bool IsBlankByte(char c) { return c >= 0x01 && c <= 0x20; }

// Appends one cell already encoded; the quoting characters are ASCII, so deciding on
// the encoded bytes is the same as deciding on the characters in both encodings used.
void AppendCell(QByteArray& out, QByteArrayView cell)
{
    const bool quote = std::any_of(cell.begin(), cell.end(),
                                   [](char c) { return c == '"' || c == ',' || IsBlankByte(c); });
    if (!quote) {
        out.append(cell);
        return;
    }
    out.append('"');
    for (const char c : cell) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

bool TableFitsCp1251(const TableRows& rows)
{
    return std::all_of(rows.begin(), rows.end(), [](const TableRow& row) {
        return std::all_of(row.begin(), row.end(), [](const QString& cell) { return Cp1251CanEncode(cell); });
    });
}

qsizetype EstimatedSize(const TableRows& rows)
{
    qsizetype size = 0;
    for (const TableRow& row : rows)
        size += row[0].size() + row[1].size() + row[2].size() + 12;
    return size;
}

QByteArray EncodeLines(const TableRows& rows, bool cp1251)
{
    QByteArray out;
    out.reserve(EstimatedSize(rows) * (cp1251 ? 1 : 2) + 3);
    if (!cp1251)
        out.append(kUtf8Mark);
    QByteArray cell;
    for (const TableRow& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out.append(',');
            cell.clear();
            if (cp1251)
                AppendCp1251(cell, row[c]);
            else
                cell = row[c].toUtf8();
            AppendCell(out, cell);
        }
        out.append("\r\n", 2);
    }
    return out;
}

}  // namespace

QByteArray EncodeTx1Text(const TableRows& rows)
{
    QByteArray out = EncodeLines(rows, TableFitsCp1251(rows));
    // Without a mark the reader takes text that looks like UTF-8, or starts like a mark,
    // as such; windows-1251 bytes that happen to do so are written as UTF-8 with the mark
    // instead, so the file always reads back as written.
    if (!out.startsWith(kUtf8Mark) && DetectEncoding(out).encoding != TextEncoding::Cp1251)
        out = EncodeLines(rows, false);
    return out;
}

}  // namespace tablefile
