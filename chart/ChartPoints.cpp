#include "chart/ChartPoints.h"

#include "common/CellMark.h"
#include "common/DecimalNumber.h"
#include "common/LargeMemory.h"

#include <cstdint>

namespace {

// The concentration as the table writes it, digits with one separator ("123,4"), read
// without the general reader: with at most 15 digits both the digits as a whole number
// and the power of ten are exact doubles, so their quotient is the correctly rounded
// value, the very one the general reader gives. Anything else goes to that reader.
std::optional<double> ReadConcentration(QStringView text)
{
    static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::int64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count > 15)
                return ReadDecimalNumber(text);
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if ((c == u',' || c == u'.') && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            return ReadDecimalNumber(text);
        }
    }
    if (count == 0 || decimals == 0)
        return ReadDecimalNumber(text);
    return decimals > 0 ? double(digits) / kPowers[decimals] : double(digits);
}

// Row i (0-based) of the rows given gives X = i + 1; each point goes to add(x, y, i).
// False when a text that is no number ended the pass.
template <typename ConcentrationOf, typename Add>
bool BuildPoints(std::size_t count, ConcentrationOf concentrationOf, Add add)
{
    for (std::size_t i = 0; i < count; ++i) {
        const QStringView text = concentrationOf(i);
        if (text.isEmpty())
            continue;
        const std::optional<QStringView> c = ChartNumberText(text);
        if (!c)
            continue;
        const std::optional<double> y = ReadConcentration(*c);
        if (!y)
            return false;
        add(double(i + 1), *y, i);
    }
    return true;
}

}  // namespace

ChartPointsResult BuildChartPoints(const std::vector<ChartRow>& rows)
{
    ChartPointsResult result;
    result.points.reserve(rows.size());
    result.reachedEnd = BuildPoints(
        rows.size(), [&](std::size_t i) { return QStringView(rows[i].concentration); },
        [&](double x, double y, std::size_t i) {
            result.points.push_back({x, y, rows[i].dateTime});
        });
    return result;
}

ChartPointListsResult BuildChartPointLists(const TableRows& table)
{
    const std::size_t count = table.empty() ? 0 : table.size() - 1;
    ChartPointListsResult result;
    result.lists.xy.reserve(qsizetype(count));
    result.lists.labels.reserve(qsizetype(count));
    AdviseHugePagesFor(result.lists.xy);
    AdviseHugePagesFor(result.lists.labels);
    CellScratch scratch;  // holds a packed concentration's text until the next row's
    result.reachedEnd = BuildPoints(
        count, [&](std::size_t i) { return table[i + 1].View(1, scratch); },
        [&](double x, double y, std::size_t i) {
            result.lists.xy.append(QPointF(x, y));
            result.lists.labels.AppendDateTimeOf(table[i + 1]);
        });
    return result;
}
