/*
 * Lays out a table in two passes, first measuring the columns over the rows, then padding the
 * cells, and writes the text in one go.
 */
#include "cli/TextTable.h"

#include <algorithm>
#include <cstdio>

void cli::PrintTextTable(const QList<QStringList>& rows, const QList<bool>& rightAligned)
{
    if (rows.isEmpty())
        return;
    // The header fixes the number of columns: cells beyond it are dropped, and a shorter row just
    // ends early.
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList& row : rows)
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    QByteArray text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c) {
            if (c > 0)
                line += QLatin1String("  ");
            const bool right = c < rightAligned.size() && rightAligned[c];
            line += right ? row[c].rightJustified(widths[c]) : row[c].leftJustified(widths[c]);
        }
        // A left-aligned last cell is padded too; that padding is cut here, along with blanks
        // ending the cell itself.
        while (line.endsWith(u' '))
            line.chop(1);
        text += line.toUtf8() + '\n';
    }
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}
