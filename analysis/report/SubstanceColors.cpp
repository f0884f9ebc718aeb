#include "analysis/report/SubstanceColors.h"

#include <array>

namespace analysis {

QColor SubstanceColor(int index)
{
    static constexpr std::array<QRgb, 10> kPalette = {
        0x1f4e9c,  // blue
        0x2e7d32,  // green
        0x6a1b9a,  // purple
        0x00838f,  // teal
        0x5d4037,  // brown
        0x283593,  // indigo
        0x827717,  // olive
        0xad1457,  // crimson
        0x455a64,  // slate
        0x000000,  // black
    };
    return QColor(kPalette[std::size_t(index < 0 ? 0 : index) % kPalette.size()]);
}

}  // namespace analysis
