/*
 * Treats the data cells as one ring, numbered row by row with three to a row, and walks it from
 * the start cell in either direction.
 */
#include "app/TableSearch.h"

CellPos FindCell(const TableRows& rows, CellPos from, const QString& text, bool forward, bool matchCase)
{
    const int dataRows = static_cast<int>(rows.size()) - 1;
    if (text.isEmpty() || dataRows <= 0)
        return {};
    const int columns = 3;
    const long long cells = static_cast<long long>(dataRows) * columns;
    // Linear cell number of the start: before the first cell when there is none.
    long long at =
        from.IsValid() ? static_cast<long long>(from.row - 1) * columns + from.column : (forward ? -1 : cells);
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each cell is visited once and the start cell last, so a lone match there is found again.
    for (long long step = 0; step < cells; ++step) {
        at = forward ? at + 1 : at - 1;
        if (at >= cells)
            at = 0;
        if (at < 0)
            at = cells - 1;
        // Row 0 is the header, hence the + 1: cell 7 is row 3, column 1.
        const int row = static_cast<int>(at / columns) + 1;
        const int column = static_cast<int>(at % columns);
        CellScratch scratch;
        if (rows[row].View(std::size_t(column), scratch).contains(text, cs))
            return {row, column};
    }
    return {};
}
