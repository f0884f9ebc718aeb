/*
 * Turns a cell's text into its mark colour and picks a highlight text colour by its contrast with
 * the background.
 */
#include "app/CellColor.h"

#include "common/CellMark.h"

#include <algorithm>
#include <cmath>

namespace {

// WCAG 2's relative luminance of an sRGB colour.
double Luminance(const QColor& color)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// What WCAG asks of normal text.
constexpr double kReadableContrast = 4.5;

}  // namespace

QColor MarkColorFor(const QString& cellText)
{
    const CellMark mark = CellMarkOf(cellText);
    return mark == CellMark::None ? QColor() : QColor::fromRgb(CellMarkRgb(mark));
}

// The larger luminance goes on top, so the order of a and b does not matter.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Blue has luminance 0.0722: on white the ratio is 1.05 / 0.1222, about 8.6, and blue stays; on
// pure red it is 0.2626 / 0.1222, about 2.1, and black is used.
QColor HighlightTextColor(const QColor& background)
{
    const QColor blue(Qt::blue);
    const QColor behind = background.isValid() ? background : QColor(Qt::white);
    return ContrastRatio(blue, behind) >= kReadableContrast ? blue : QColor(Qt::black);
}
