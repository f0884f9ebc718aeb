#include "tablefile/Tx1Format.h"

#include "tablefile/LineSplit.h"
#include "tablefile/TextCodec.h"

#include <algorithm>

namespace tablefile {
namespace {

inline bool IsBlank(char16_t c) { return c >= 0x0001 && c <= 0x0020; }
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

bool Tx1NeedsQuotes(QStringView cell)
{
    return std::any_of(cell.begin(), cell.end(), [](QChar c) {
        return c == u'"' || c == u',' || IsBlank(c.unicode());
    });
}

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

void ScanTx1Line(QStringView line, TableRow& row)
{
    for (QString& cell : row)
        cell.clear();
    const char16_t* p = line.utf16();
    const char16_t* const end = p + line.size();
    auto skipBlanks = [&] {
        while (p < end && IsBlank(*p))
            ++p;
    };
    std::size_t count = 0;
    auto add = [&](QString&& field) {
        if (count < row.size())
            row[count] = std::move(field);
        ++count;
    };
    skipBlanks();
    // Fields past the third never reach a cell, so scanning stops there.
    while (p < end && count < row.size()) {
        if (*p == u'"') {
            const char16_t* const start = ++p;
            while (p < end && *p != u'"')
                ++p;
            if (p + 1 < end && p[1] == u'"') {
                // Doubled quotes inside: one quote for each pair, up to the lone closing one.
                QString field = QStringView(start, p).toString();
                while (p < end) {
                    if (*p == u'"') {
                        if (p + 1 < end && p[1] == u'"') {
                            field.append(QChar(u'"'));
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    field.append(QChar(*p++));
                }
                add(std::move(field));
            } else {
                // Without a closing quote the field runs to the end of the line.
                add(QStringView(start, p).toString());
                if (p < end)
                    ++p;
            }
        } else {
            const char16_t* const start = p;
            while (p < end && *p != u',' && !IsBlank(*p))
                ++p;
            add(QStringView(start, p).toString());
        }
        skipBlanks();
        if (p < end && *p == u',') {
            if (p + 1 == end)
                add(QString());
            ++p;
            skipBlanks();
        }
    }
}

TableRows ScanTx1Text(QStringView text)
{
    TableRows rows;
    rows.reserve(CountLines(text));
    ForEachLine(text, [&rows](QStringView line) {
        rows.emplace_back();
        ScanTx1Line(line, rows.back());
    });
    return rows;
}

}  // namespace tablefile
