#include "chart/ChartPoints.h"

#include <charconv>
#include <cmath>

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

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::optional<double> ReadChartNumber(QStringView text, QChar decimalPoint)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && IsSpace(text[end - 1].unicode()))
        --end;
    if (end - begin > 63 || begin == end)
        return std::nullopt;
    // Only the separator given reads as the decimal point: "12.5" is no number where
    // the separator is a comma.
    char buf[64];
    int n = 0;
    bool point = false;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c == decimalPoint.unicode() && !point) {
            buf[n++] = '.';
            point = true;
        } else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'e' || c == u'E') {
            buf[n++] = char(c);
        } else {
            return std::nullopt;
        }
    }
    const char* first = buf;
    if (*first == '+')
        ++first;  // from_chars takes no plus sign
    double value = 0;
    const auto result = std::from_chars(first, buf + n, value);
    if (result.ec != std::errc() || result.ptr != buf + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ChartPointsResult BuildChartPoints(const std::vector<ChartRow>& rows, QChar decimalPoint)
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
        const std::optional<double> y = ReadChartNumber(c, decimalPoint);
        if (!y) {
            result.reachedEnd = false;
            break;
        }
        result.points.push_back({double(i + 1), *y, rows[i].dateTime});
    }
    return result;
}
