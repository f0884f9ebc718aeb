#include "tablefile/Tx1Format.h"

#include <algorithm>

namespace tablefile {
namespace {

inline bool IsBlankByte(char c) { return c >= 0x01 && c <= 0x20; }

inline bool NeedsQuotes(char c) { return c == '"' || c == ',' || IsBlankByte(c); }

// Encloses the cell that ends the buffer, from byte `start` on, when it holds a quote,
// a comma or a blank, doubling its quotes in place. Deciding on the encoded bytes is the
// same as deciding on the characters: the characters that matter are ASCII, and in both
// encodings used an ASCII byte always stands for itself.
void QuoteLastCell(QByteArray& out, qsizetype start)
{
    const QByteArrayView cell = QByteArrayView(out).sliced(start);
    if (std::none_of(cell.begin(), cell.end(), NeedsQuotes))
        return;
    const qsizetype quotes = std::count(cell.begin(), cell.end(), '"');
    const qsizetype oldEnd = out.size();
    out.resize(oldEnd + quotes + 2);
    char* const base = out.data() + start;
    // Shift right from the end, so that nothing is overwritten before it is moved.
    char* to = out.data() + out.size();
    *--to = '"';
    for (const char* from = out.data() + oldEnd; from > base;) {
        const char c = *--from;
        *--to = c;
        if (c == '"')
            *--to = '"';
    }
    *--to = '"';
}

void AppendUtf8(QByteArray& out, QStringView cell)
{
    // A lone surrogate (only a malformed UTF-16 file gives one) has no UTF-8 form.
    if (std::none_of(cell.begin(), cell.end(), [](QChar c) { return c.isSurrogate(); })) {
        out.append(cell.toUtf8());
        return;
    }
    QString text = cell.toString();
    ReplaceUnpairedSurrogates(text);
    out.append(text.toUtf8());
}

qsizetype EstimatedSize(const TableRows& rows)
{
    qsizetype size = 0;
    for (const TableRow& row : rows) {
        CellScratch scratch;
        for (std::size_t c = 0; c < row.size(); ++c)
            size += row.View(c, scratch).size();
        size += 12;
    }
    return size;
}

QByteArray EncodeLines(const TableRows& rows, bool cp1251, bool mark)
{
    QByteArray out;
    out.reserve(EstimatedSize(rows) * (cp1251 ? 1 : 2) + 3);
    if (mark)
        out.append(kUtf8Mark);
    for (const TableRow& row : rows)
        AppendTx1Line(out, row, cp1251);
    return out;
}

}  // namespace

bool RowFitsCp1251(const TableRow& row)
{
    for (std::size_t c = 0; c < row.size(); ++c) {
        CellScratch scratch;
        if (!Cp1251CanEncode(row.View(c, scratch)))
            return false;
    }
    return true;
}

void AppendTx1Line(QByteArray& out, const TableRow& row, bool cp1251, const QString* extra)
{
    auto cell = [&](QStringView text) {
        const qsizetype start = out.size();
        if (cp1251)
            AppendCp1251(out, text);
        else
            AppendUtf8(out, text);
        QuoteLastCell(out, start);
    };
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (c > 0)
            out.append(',');
        CellScratch scratch;
        cell(row.View(c, scratch));
    }
    if (extra) {
        out.append(',');
        cell(*extra);
    }
    out.append("\r\n", 2);
}

void Cp1251OutputCheck::Feed(QByteArrayView bytes) { detector_.Feed(bytes); }

bool Cp1251OutputCheck::ReadsBackAsWritten() const
{
    const DetectedEncoding detected = detector_.Result();
    return detected.encoding == TextEncoding::Cp1251 && detected.markLength == 0;
}

QByteArray EncodeTx1Text(const TableRows& rows)
{
    if (std::all_of(rows.begin(), rows.end(), RowFitsCp1251)) {
        QByteArray out = EncodeLines(rows, true, false);
        Cp1251OutputCheck check;
        check.Feed(out);
        if (check.ReadsBackAsWritten())
            return out;
    }
    return EncodeLines(rows, false, true);
}

QByteArray EncodeTx1Utf8Lines(const TableRows& rows, const QStringList* labels)
{
    if (!labels)
        return EncodeLines(rows, false, false);
    QByteArray out;
    out.reserve(EstimatedSize(rows) * 2);
    for (std::size_t r = 0; r < rows.size(); ++r)
        AppendTx1Line(out, rows[r], false, qsizetype(r) < labels->size() ? &labels->at(qsizetype(r)) : nullptr);
    return out;
}

}  // namespace tablefile
