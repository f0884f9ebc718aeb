#include "tablefile/CsvFormat.h"

#include "tablefile/TextCodec.h"

#include <algorithm>

namespace tablefile {
namespace {

bool NeedsQuotes(QByteArrayView cell)
{
    return std::any_of(cell.begin(), cell.end(), [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

}  // namespace

QByteArray EncodeCsv(const TableRows& rows)
{
    QByteArray out;
    qsizetype estimate = 3;
    for (const TableRow& row : rows)
        estimate += (row[0].size() + row[1].size() + row[2].size()) * 2 + 10;
    out.reserve(estimate);
    out.append(kUtf8Mark);
    for (const TableRow& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out.append(',');
            const QByteArray cell = row[c].toUtf8();
            if (!NeedsQuotes(cell)) {
                out.append(cell);
                continue;
            }
            out.append('"');
            for (const char ch : cell) {
                if (ch == '"')
                    out.append('"');
                out.append(ch);
            }
            out.append('"');
        }
        out.append("\r\n", 2);
    }
    return out;
}

TableRows DecodeCsv(QByteArrayView bytes)
{
    const QString text = DecodeText(bytes);
    const char16_t* p = QStringView(text).utf16();
    const char16_t* const end = p + text.size();

    TableRows rows;
    TableRow row;
    std::size_t column = 0;
    QString field;
    auto endField = [&] {
        if (column < row.size())
            row[column] = field;
        ++column;
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        rows.push_back(std::move(row));
        row = TableRow();
        column = 0;
    };

    while (p < end) {
        // One field, starting at p.
        if (*p == u'"') {
            ++p;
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
        }
        // Text after a closing quote, or a bare field: up to the next separator.
        const char16_t* const start = p;
        while (p < end && *p != u',' && *p != u'\r' && *p != u'\n')
            ++p;
        field.append(QStringView(start, p));
        if (p == end) {
            endRecord();
            break;
        }
        if (*p == u',') {
            ++p;
            endField();
            if (p == end)
                endRecord();
            continue;
        }
        if (*p == u'\r' && p + 1 < end && p[1] == u'\n')
            ++p;
        ++p;
        endRecord();
    }
    return rows;
}

}  // namespace tablefile
