#pragma once
// The archive record: 8 bytes the instrument keeps per measurement, as the download
// writes them (one archive line of 16 hexadecimal digits), and the three row texts
// made from it. Pure functions, safe on any thread.
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>

// One decoded record. No field is validated: values outside the calendar are carried
// as they are and printed as they are.
struct TArchiveRecord {
    std::uint16_t ConcentrationTenths = 0;  // byte 0 + 256 * byte 1
    std::uint8_t Second = 0;                // byte 2, bits 0-5
    std::uint8_t Minute = 0;                // byte 3, bits 0-5
    std::uint8_t Hour = 0;                  // byte 4, bits 0-5
    std::uint8_t Day = 0;                   // byte 5, whole byte
    std::uint8_t Month = 0;                 // byte 6, low nibble
    std::uint16_t Year = 2013;              // 2013 + byte 6 high nibble
    std::uint8_t SubstanceCode = 0;         // top two bits of bytes 4, 3, 2 (most significant first)
    std::uint8_t Flags = 0;                 // byte 7: bit 0 threshold 1, bit 1 threshold 2, bit 2 failure

    friend bool operator==(const TArchiveRecord&, const TArchiveRecord&) = default;
};

// The line an empty archive slot gives.
inline constexpr char16_t kEmptyRecordLine[] = u"FFFFFFFFFFFFFFFF";

// True when the line is exactly the empty-record marker.
bool IsEmptyRecordLine(QStringView line);

// Decodes the first 16 characters of an archive line (hex digits, either case).
// Empty when the line is not a record: shorter than 16 characters, or a character
// among the first 16 that is not a hexadecimal digit.
std::optional<TArchiveRecord> ParseArchiveLine(QStringView line);

// Column 1: tenths as a decimal number ("0", "12", "12,3", "6553,5" with a comma),
// then the mark of the flags: "Отказ" instead of the number for a failure, else
// " (Порог 2)" or " (Порог 1)" appended.
QString FormatConcentration(const TArchiveRecord& record, QChar decimalPoint);
// The same with the system's decimal separator (looks the locale up on every call:
// passes over many records should fetch the separator once and use the overload above).
QString FormatConcentration(const TArchiveRecord& record);

// Column 0: DD.MM.YYYY HH:MM:SS, two digits at least for every field but the year.
QString FormatRecordDateTime(const TArchiveRecord& record);

// The same two texts written into `out` (room for kRecordTextUnits), without making a
// string; each returns the number of units written.
inline constexpr std::size_t kRecordTextUnits = 24;
std::size_t WriteConcentration(const TArchiveRecord& record, QChar decimalPoint, char16_t* out);
std::size_t WriteRecordDateTime(const TArchiveRecord& record, char16_t* out);

// Column 2: the substance's name; codes outside 0..17 give "не определён".
QString SubstanceName(int code);
