/*
 * Checks the archive line decoder against a second reading of the same line, done with plain
 * arithmetic and Qt string functions. The input becomes two strings, and CheckLine derives eight
 * bytes from each, compares the parsed record and its texts with values computed from those bytes,
 * then compares the row DecodeArchiveLine fills. Substance names are the exception: SubstanceName
 * serves both sides there, so the row check shows only that the right code was used.
 */
#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "decode/ArchiveRecord.h"
#include "decode/LineDecoder.h"

#include <QString>

#include <array>
#include <cstring>
#include <optional>

namespace fuzz {
namespace {

// The archive line read on its own terms: 8 bytes from the first 16 characters, or
// nothing when the line is not a record. Written apart from the decoder on purpose.
std::optional<std::array<int, 8>> ReadLineBytes(const QString& line)
{
    if (line.size() < 16)
        return std::nullopt;
    std::array<int, 8> bytes{};
    for (int i = 0; i < 16; ++i) {
        const char16_t c = line.at(i).unicode();
        int v;
        if (c >= u'0' && c <= u'9')
            v = c - u'0';
        else if (c >= u'a' && c <= u'f')
            v = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            v = c - u'A' + 10;
        else
            return std::nullopt;
        // Two digits go to each byte, high one first: "4A" gives 4, then 4 * 16 + 10 = 74.
        bytes[i / 2] = bytes[i / 2] * 16 + v;
    }
    return bytes;
}

QString TwoDigits(int v) { return v < 10 ? QStringLiteral("0%1").arg(v) : QString::number(v); }

QString ExpectedDateTime(const std::array<int, 8>& b)
{
    // This form of arg fills all the markers in one pass, so inserted text is not searched for
    // markers.
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(TwoDigits(b[5]), TwoDigits(b[6] & 0x0F), QString::number(2013 + (b[6] >> 4)), TwoDigits(b[4] & 0x3F),
             TwoDigits(b[3] & 0x3F), TwoDigits(b[2] & 0x3F));
}

QString ExpectedConcentration(const std::array<int, 8>& b, QChar point)
{
    // Returns before the number and the thresholds, since a failure replaces both.
    if (b[7] & 0x04)
        return QStringLiteral("Отказ");
    const int tenths = b[0] + 256 * b[1];
    QString text = QString::number(tenths / 10);
    if (tenths % 10 != 0)
        text += point + QString::number(tenths % 10);
    if (b[7] & 0x02)
        text += QStringLiteral(" (Порог 2)");
    else if (b[7] & 0x01)
        text += QStringLiteral(" (Порог 1)");
    return text;
}

// Bytes are 0 to 255, so each shift leaves 0 to 3 and the code is 0 to 63. Top bits 1, 0, 1 give
// 16 + 0 + 1 = 17.
int ExpectedCode(const std::array<int, 8>& b) { return (b[4] >> 6) * 16 + (b[3] >> 6) * 4 + (b[2] >> 6); }

void CheckLine(const QString& line)
{
    const auto bytes = ReadLineBytes(line);
    const auto record = ParseArchiveLine(line);
    // The block below dereferences bytes on the strength of this agreement.
    FUZZ_CHECK(bool(record) == bool(bytes), "a record exactly when the first 16 characters are hex digits");
    FUZZ_CHECK(IsEmptyRecordLine(line) == (line == QStringLiteral("FFFFFFFFFFFFFFFF")),
               "the empty marker is the whole line, compared exactly");

    if (record) {
        const auto& b = *bytes;
        FUZZ_CHECK(record->ConcentrationTenths == b[0] + 256 * b[1], "concentration");
        FUZZ_CHECK(record->Flags == b[7], "flags");
        FUZZ_CHECK(record->SubstanceCode == ExpectedCode(b), "substance code");
        // The high nibble adds 0 to 15 to 2013.
        FUZZ_CHECK(record->Year >= 2013 && record->Year <= 2028, "year range");
        FUZZ_CHECK(FormatRecordDateTime(*record) == ExpectedDateTime(b), "date-time text");
        FUZZ_CHECK(FormatConcentration(*record, QLatin1Char(',')) == ExpectedConcentration(b, QLatin1Char(',')),
                   "concentration text");
        const int code = ExpectedCode(b);
        // Comparing the two conditions checks both directions: codes from 18 up must give the
        // fallback name, and codes 0 to 17 must not.
        FUZZ_CHECK((code >= 18) == (SubstanceName(code) == QStringLiteral("не определён")), "substance name");
    }

    for (const QChar point : {QLatin1Char(','), QLatin1Char('.')}) {
        // A line that is no record must leave the row exactly as it was.
        const QString sentinel = QStringLiteral("untouched");
        // Built anew for each separator, so the first pass's cells cannot satisfy the second
        // pass's checks.
        TableRow row{sentinel, sentinel, sentinel};
        const LineKind kind = DecodeArchiveLine(line, point, row);
        // Tested first because the marker is all hex digits: bytes holds a value for it too, and
        // the last branch would expect a row.
        if (IsEmptyRecordLine(line)) {
            FUZZ_CHECK(kind == LineKind::Empty, "the marker gives no row");
        } else if (!bytes) {
            FUZZ_CHECK(kind == LineKind::NotRecord, "not a record");
            FUZZ_CHECK(row[0] == sentinel && row[1] == sentinel && row[2] == sentinel, "row untouched");
        } else {
            FUZZ_CHECK(kind == LineKind::Row, "a record gives a row");
            FUZZ_CHECK(row[0] == ExpectedDateTime(*bytes), "row date-time");
            // Uses the loop's separator, so the decoder must pass on the one it was given.
            FUZZ_CHECK(row[1] == ExpectedConcentration(*bytes, point), "row concentration");
            FUZZ_CHECK(row[2] == SubstanceName(ExpectedCode(*bytes)), "row substance");
        }
    }
}

}  // namespace

// A record needs at least 16 input bytes in the Latin-1 reading and 32 in the UTF-16 one; shorter
// inputs exercise the rejection path.
int ArchiveLineOneInput(const uint8_t* data, size_t size)
{
    // As Latin-1 the fuzzer reaches the hex digits easily; as UTF-16 it also reaches
    // characters beyond Latin-1 whose low byte looks like a digit.
    CheckLine(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    // An odd last byte is dropped: 33 bytes give 16 characters, and the copy below fills exactly
    // those 32 bytes, leaving none uninitialized.
    QString wide(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(wide.data(), data, size / 2 * 2);  // the input need not be aligned for QChar
    CheckLine(wide);
    return 0;
}

}  // namespace fuzz
