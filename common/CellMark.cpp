#include "common/CellMark.h"

CellMark CellMarkOf(QStringView text)
{
    if (text.contains(u"Порог 1"))
        return CellMark::Threshold1;
    if (text.contains(u"Порог 2"))
        return CellMark::Threshold2;
    if (text.contains(u"Отказ"))
        return CellMark::Failure;
    return CellMark::None;
}

std::uint32_t CellMarkRgb(CellMark mark)
{
    switch (mark) {
    case CellMark::Threshold1: return 0xFFFF00;
    case CellMark::Threshold2: return 0xFF0000;
    case CellMark::Failure: return 0xFF8000;
    case CellMark::None: break;
    }
    return 0;
}
