#include "chart/ChartPoints.h"

#include "common/DecimalNumber.h"

namespace {

// Cuts the text before the blank that precedes the first "(" + mark: the first p - 2
// characters, p the mark's 1-based position. A mark without "(" in front leaves nothing.
QStringView CutMark(QStringView text, QStringView word, QStringView openedWord)
{
    if (!text.contains(word))
        return text;
    const qsizetype at = text.indexOf(openedWord);
    if (at < 0)
        return {};
    // at is 0-based, so p - 2 = at - 1.
    return at >= 1 ? text.left(at - 1) : QStringView();
}

}  // namespace

ChartPointsResult BuildChartPoints(const std::vector<ChartRow>& rows)
{
    static constexpr QStringView kFailure = u"Отказ";
    static constexpr QStringView kThreshold1 = u"Порог 1";
    static constexpr QStringView kThreshold2 = u"Порог 2";
    static constexpr QStringView kOpenedThreshold1 = u"(Порог 1";
    static constexpr QStringView kOpenedThreshold2 = u"(Порог 2";

    ChartPointsResult result;
    result.points.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QStringView c = rows[i].concentration;
        if (c.isEmpty() || c.contains(kFailure))
            continue;
        c = CutMark(c, kThreshold1, kOpenedThreshold1);
        c = CutMark(c, kThreshold2, kOpenedThreshold2);
        const std::optional<double> y = ReadDecimalNumber(c);
        if (!y) {
            result.reachedEnd = false;
            break;
        }
        result.points.push_back({double(i + 1), *y, rows[i].dateTime});
    }
    return result;
}
