#pragma once
// The marks of a concentration cell: their texts, the rules that find them, and the
// colour the table gives each. The decoder writes the texts, the row packs them; the
// window's grid, the workbook, the chart, the analysis and the history read them, all
// through here. The rules differ on purpose, each named below for what reads with it.
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>

enum class CellMark { None, Threshold1, Threshold2, Failure };

// How a mark stands in the decoder's concentration text: " (Порог 1)" and " (Порог 2)"
// follow the number, "Отказ" stands instead of it; None adds nothing.
constexpr std::u16string_view MarkText(CellMark mark)
{
    switch (mark) {
    case CellMark::Threshold1: return u" (Порог 1)";
    case CellMark::Threshold2: return u" (Порог 2)";
    case CellMark::Failure: return u"Отказ";
    case CellMark::None: break;
    }
    return {};
}

// The colour rule of the grid and the workbook. Tested in this order, exact and
// case-sensitive, anywhere in the text: "Порог 1" (yellow), else "Порог 2" (red), else
// "Отказ" (orange); so a text with both thresholds is yellow.
CellMark CellMarkOf(QStringView text);

// The mark's background as 0xRRGGBB; None has no colour of its own (0).
std::uint32_t CellMarkRgb(CellMark mark);

// A concentration text as the decoder writes it, split into the text before a threshold
// mark and the mark: the text ends with exactly " (Порог 1)" or " (Порог 2)", or it is
// all number (mark None). The row's packing, the analysis and the history read this way.
struct MarkedNumber {
    QStringView number;
    CellMark mark = CellMark::None;
};
MarkedNumber SplitThresholdMark(QStringView text);

// The chart's reading, that of the design it was built from: a text holding "Отказ" has
// no number (empty); with "Порог 1" or "Порог 2" anywhere in it, the number is what
// stands before the blank in front of the first "(Порог 1" (then "(Порог 2"), and
// nothing when the word has no "(" in front. Any other text is all number.
std::optional<QStringView> ChartNumberText(QStringView text);
