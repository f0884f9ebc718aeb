#include "app/CellColor.h"

#include "common/CellMark.h"

QColor MarkColorFor(const QString& cellText)
{
    const CellMark mark = CellMarkOf(cellText);
    return mark == CellMark::None ? QColor() : QColor::fromRgb(CellMarkRgb(mark));
}
