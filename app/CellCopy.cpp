/*
 * Joins a block of table cells into tab-separated lines, quoting a cell only when its own text
 * would break that layout.
 */
#include "app/CellCopy.h"

namespace {
void AppendCell(QString& out, const QString& cell)
{
    if (!cell.contains(u'\t') && !cell.contains(u'\n') && !cell.contains(u'\r') && !cell.contains(u'"')) {
        out += cell;
        return;
    }
    // For example, a"b is written as "a""b".
    out += u'"';
    for (QChar c : cell) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}
}  // namespace

QString CellsAsTabText(const TableRows& rows, int firstRow, int lastRow, int leftColumn, int rightColumn)
{
    QString out;
    // Rows outside the table and columns past the third are left out; the last row also ends in a
    // line break.
    for (int r = std::max(0, firstRow); r <= lastRow && r < int(rows.size()); ++r) {
        for (int c = std::max(0, leftColumn); c <= rightColumn && c < 3; ++c) {
            if (c > leftColumn)
                out += u'\t';
            AppendCell(out, rows[std::size_t(r)][std::size_t(c)]);
        }
        out += u'\n';
    }
    return out;
}
