/*
 * Turns a 16-digit archive line into a TArchiveRecord and renders that record as the texts of the
 * table's columns. ParseArchiveLine does all the bit unpacking but checks only length and digits,
 * so the writers must cope with whatever values the bits can hold. The Write functions put UTF-16
 * units into the caller's buffer, unterminated, and return the count; the Format functions wrap
 * them with a stack buffer and make a string.
 */
#include "decode/ArchiveRecord.h"

#include "common/CellMark.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace {

// Value of a hexadecimal digit, or -1. Characters beyond Latin-1 are never digits.
constexpr int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Writes value in decimal at out, with a leading zero when below 10; returns the end.
char16_t* PutTwoDigitsAtLeast(char16_t* out, unsigned value)
{
    // A day is a whole byte, so three digits are possible: 7 gives "07", 45 gives "45", 255 gives
    // "255".
    if (value >= 100)
        *out++ = char16_t(u'0' + value / 100);
    *out++ = char16_t(u'0' + value / 10 % 10);
    *out++ = char16_t(u'0' + value % 10);
    return out;
}

}  // namespace

// Case-sensitive and over the whole line. The marker is also sixteen valid digits, so callers must
// test for it before ParseArchiveLine, which would return day 255, month 15, year 2028.
bool IsEmptyRecordLine(QStringView line) { return line == QStringView(kEmptyRecordLine); }

std::optional<TArchiveRecord> ParseArchiveLine(QStringView line)
{
    if (line.size() < 16)
        return std::nullopt;
    const char16_t* text = line.utf16();
    std::array<std::uint8_t, 8> b{};
    for (int k = 0; k < 8; ++k) {
        const int high = HexValue(text[2 * k]);
        const int low = HexValue(text[2 * k + 1]);
        // Tested before the digits are combined: a -1 would otherwise merge into a plausible byte.
        if (high < 0 || low < 0)
            return std::nullopt;
        b[k] = std::uint8_t(high << 4 | low);
    }
    TArchiveRecord r;
    // Low byte first: a line starting "7B00" gives 123 tenths, shown as 12,3.
    r.ConcentrationTenths = std::uint16_t(b[0] | b[1] << 8);
    // Six bits allow 0 to 63; the two bits masked off belong to SubstanceCode.
    r.Second = b[2] & 0x3F;
    r.Minute = b[3] & 0x3F;
    r.Hour = b[4] & 0x3F;
    r.Day = b[5];
    r.Month = b[6] & 0x0F;
    // 0x2B gives month 11 and year 2013 + 2 = 2015.
    r.Year = std::uint16_t(2013 + (b[6] >> 4));
    // Each shift moves a byte's top two bits to their place in a six-bit code. Bytes 4, 3, 2 of
    // 0x4A, 0x05, 0x41 give 16 + 0 + 1 = 17.
    r.SubstanceCode = std::uint8_t(((b[4] >> 2) & 0x30) | ((b[3] >> 4) & 0x0C) | ((b[2] >> 6) & 0x03));
    r.Flags = b[7];
    return r;
}

std::size_t WriteConcentration(const TArchiveRecord& record, QChar decimalPoint, char16_t* const start)
{
    // Failure outranks both thresholds and suppresses the number.
    if (record.Flags & 0x04) {
        constexpr std::u16string_view kFailure = MarkText(CellMark::Failure);
        std::copy(kFailure.begin(), kFailure.end(), start);
        return kFailure.size();
    }
    // At most "6553,5 (Порог 1)": 16 characters.
    char16_t* out = start;
    const unsigned whole = record.ConcentrationTenths / 10u;
    const unsigned tenth = record.ConcentrationTenths % 10u;
    // The whole part is at most 6553, so four digits are used at most.
    char16_t digits[5];
    int n = 0;
    unsigned v = whole;
    // Runs at least once, so that 5 tenths gives "0,5" and not ",5".
    do {
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    // Digits were produced lowest first, so they are read back from the end.
    while (n > 0)
        *out++ = digits[--n];
    // A zero tenth drops the separator too: 120 gives "12".
    if (tenth != 0) {
        *out++ = decimalPoint.unicode();
        *out++ = char16_t(u'0' + tenth);
    }
    // Bit 1 is tested first, so a record with both bits set shows threshold 2.
    const std::u16string_view mark = MarkText((record.Flags & 0x02)       ? CellMark::Threshold2
                                                  : (record.Flags & 0x01) ? CellMark::Threshold1
                                                                          : CellMark::None);
    for (char16_t c : mark)
        *out++ = c;
    return std::size_t(out - start);
}

QString FormatConcentration(const TArchiveRecord& record, QChar decimalPoint)
{
    // Must agree with the failure branch of WriteConcentration.
    if (record.Flags & 0x04)
        return QStringView(MarkText(CellMark::Failure)).toString();
    // Left uninitialized: the returned count limits the view to the units written.
    std::array<char16_t, kRecordTextUnits> buf;
    return QStringView(buf.data(), qsizetype(WriteConcentration(record, decimalPoint, buf.data()))).toString();
}

QString FormatConcentration(const TArchiveRecord& record) { return FormatConcentration(record, SystemDecimalPoint()); }

std::size_t WriteRecordDateTime(const TArchiveRecord& record, char16_t* const start)
{
    // Longest: "255.15.2028 63:63:63" (the year is 2013..2028 by construction).
    char16_t* out = start;
    out = PutTwoDigitsAtLeast(out, record.Day);
    *out++ = u'.';
    out = PutTwoDigitsAtLeast(out, record.Month);
    *out++ = u'.';
    unsigned year = record.Year;
    *out++ = char16_t(u'0' + year / 1000 % 10);
    *out++ = char16_t(u'0' + year / 100 % 10);
    *out++ = char16_t(u'0' + year / 10 % 10);
    *out++ = char16_t(u'0' + year % 10);
    *out++ = u' ';
    out = PutTwoDigitsAtLeast(out, record.Hour);
    *out++ = u':';
    out = PutTwoDigitsAtLeast(out, record.Minute);
    *out++ = u':';
    out = PutTwoDigitsAtLeast(out, record.Second);
    return std::size_t(out - start);
}

QString FormatRecordDateTime(const TArchiveRecord& record)
{
    std::array<char16_t, kRecordTextUnits> buf;
    return QStringView(buf.data(), qsizetype(WriteRecordDateTime(record, buf.data()))).toString();
}

// The record's six-bit code can reach 63, so 18 to 63 take the default branch.
QString SubstanceName(int code)
{
    // QStringLiteral keeps the texts in static storage: handing them out allocates nothing.
    switch (code) {
    case 0: return QStringLiteral("ацетон");
    case 1: return QStringLiteral("бензин");
    case 2: return QStringLiteral("бензол");
    case 3: return QStringLiteral("гексан");
    case 4: return QStringLiteral("дихлорэтан");
    case 5: return QStringLiteral("изобутилен");
    case 6: return QStringLiteral("изопентан");
    case 7: return QStringLiteral("н-пентан");
    case 8: return QStringLiteral("керосин");
    case 9: return QStringLiteral("о-ксилол");
    case 10: return QStringLiteral("пары ДТ");
    case 11: return QStringLiteral("сольвент");
    case 12: return QStringLiteral("толуол");
    case 13: return QStringLiteral("трихлорэтилен");
    case 14: return QStringLiteral("уайт-спирит");
    case 15: return QStringLiteral("нефть");
    case 16: return QStringLiteral("фенол");
    case 17: return QStringLiteral("этанол");
    default: return QStringLiteral("не определён");
    }
}
