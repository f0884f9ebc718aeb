/*
 * Parses an integer by hand in one pass from left to right: spaces, sign, base prefix, then digits
 * up to the end of the text. The order is fixed, so "-$10" is -16 while "$-10" is no number.
 */
#include "settings/IniInteger.h"

#include <cstdint>

namespace ini {

std::optional<int> ParseInteger(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        // A lone "0" or "05" does not match the next test and stays decimal.
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Catches a text with no digits left, such as "", "-" or "0x", which the loop below would turn
    // into 0.
    if (i >= n)
        return std::nullopt;
    // Accumulate in 64 bits and stop as soon as the magnitude leaves int's range.
    const std::int64_t limit = negative ? std::int64_t(INT32_MAX) + 1 : INT32_MAX;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not. The
    // value is at most 2147483648 before each step, so multiplying by 16 cannot overflow 64 bits.
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace ini
