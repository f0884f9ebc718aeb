#pragma once
// The marks a concentration text carries, and the colour the table gives each: the
// window's grid and the exported workbook colour the same cells alike.
#include <QStringView>

#include <cstdint>

enum class CellMark { None, Threshold1, Threshold2, Failure };

// Tested in this order, exact and case-sensitive, anywhere in the text: "Порог 1"
// (yellow), else "Порог 2" (red), else "Отказ" (orange); so a text with both thresholds
// is yellow.
CellMark CellMarkOf(QStringView text);

// The mark's background as 0xRRGGBB; None has no colour of its own (0).
std::uint32_t CellMarkRgb(CellMark mark);
