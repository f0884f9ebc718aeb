/*
 * Reads a number with either separator by copying it into a small ASCII buffer with "." and
 * parsing that with std::from_chars, which ignores the locale; "0,5" and "0.5" give the same
 * value.
 */
#include "common/DecimalNumber.h"

#include "common/Blanks.h"

#include <QLocale>

#include <charconv>
#include <cmath>

QChar SystemDecimalPoint()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

std::optional<double> ReadDecimalNumber(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && IsBlank(text[end - 1].unicode()))
        --end;
    // Each accepted character takes one place, so this limit keeps the writes inside buf; refusing
    // an empty text ensures buf[0] is set before it is read.
    if (end - begin > 63 || begin == end)
        return std::nullopt;
    char buf[64];
    int n = 0;
    bool point = false;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if ((c == u',' || c == u'.') && !point) {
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
    // The character filter lets "1-2" through, but parsing stops after the 1, short of the end, so
    // it is refused; 1e999 fails as out of range.
    if (result.ec != std::errc() || result.ptr != buf + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}
