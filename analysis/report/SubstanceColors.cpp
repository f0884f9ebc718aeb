#include "analysis/report/SubstanceColors.h"

#include <array>

namespace analysis {

namespace {
std::size_t Slot(int index) { return std::size_t(index < 0 ? 0 : index); }
}  // namespace

QColor SubstanceColor(int index)
{
    static constexpr std::array<QRgb, kPaletteSize> kPalette = {
        0x0072b2,  // blue
        0x009e73,  // bluish green
        0xcc79a7,  // reddish purple
        0x000000,  // black
        0x56b4e9,  // sky blue
        0x8c564b,  // brown
        0x6a3d9a,  // violet
        0x808000,  // olive
        0x8c8c8c,  // grey
        0x7fbf3f,  // light green
    };
    return QColor(kPalette[Slot(index) % kPalette.size()]);
}

Qt::PenStyle SubstanceLineStyle(int index)
{
    static constexpr std::array<Qt::PenStyle, 4> kStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    return kStyles[Slot(index) / std::size_t(kPaletteSize) % kStyles.size()];
}

}  // namespace analysis
