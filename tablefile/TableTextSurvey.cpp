/*
 * Measures a text in one pass as its bytes arrive: how many lines it has, how long the longest is
 * in bytes, and how many bytes are marks or line ends. The first three bytes are held back until
 * they tell the unit size; from then on the bytes are counted as single bytes or joined into
 * UTF-16 units. Counters and half-read units carry over between pieces, so the cuts may fall
 * anywhere. Finish closes the last line and has to run before the totals are read. A sample of the
 * opening bytes is kept so that malformed text can be recognised afterwards.
 */
#include "tablefile/TableTextSurvey.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace tablefile {

// Fed "ab\r\n\ncd" as bytes, this counts two lines (one of 2 bytes, one empty) and three line-end
// bytes, and leaves 2 in current_ for the unfinished "cd". Line ends inside quoted CSV fields
// count too, so there can be more lines than records.
template <typename Unit>
void TableTextSurvey::Count(const Unit* p, const Unit* const end, qint64 unitBytes)
{
    qint64 lines = 0, ends = 0;
    qint64 current = current_;
    qint64 longest = longest_;
    bool afterCr = afterCr_;
    for (; p < end; ++p) {
        const Unit c = *p;
        if (c == Unit('\n') || c == Unit('\r')) {
            ++ends;
            // LF right after CR ends the same line.
            if (!(c == Unit('\n') && afterCr)) {
                ++lines;
                longest = std::max(longest, current);
                current = 0;
            }
            // An LF clears this, so in CR LF LF the second LF ends a line of its own. It is kept
            // in a member because CR and LF may arrive in different pieces.
            afterCr = c == Unit('\r');
        } else {
            current += unitBytes;
            afterCr = false;
        }
    }
    lines_ += lines;
    notContentBytes_ += ends * unitBytes;
    current_ = current;
    longest_ = longest;
    afterCr_ = afterCr;
}

void TableTextSurvey::Feed(QByteArrayView piece)
{
    detector_.Feed(piece);
    // Counts the mark as well, so that equality with the sample's size means the sample is the
    // whole file.
    bytes_ += piece.size();
    if (sample_.size() < kTextSampleBytes)
        sample_.append(piece.first(std::min<qsizetype>(piece.size(), kTextSampleBytes - sample_.size())));
    // The first bytes tell the mark, which is no text, and a UTF-16 text, whose lines
    // end at units.
    if (units_ == Units::Unknown) {
        // With pieces of 1 and 5 bytes, the first waits in head_; the second gives it 2 more, and
        // its other 3 are counted after the head.
        const qsizetype take = std::min<qsizetype>(piece.size(), 3 - head_.size());
        head_.append(piece.first(take));
        piece = piece.sliced(take);
        if (head_.size() < 3)
            return;
        TellUnits();
    }
    Feed16Or8(piece);
}

void TableTextSurvey::TellUnits()
{
    qsizetype mark = 0;
    units_ = Units::Bytes;
    if (head_.startsWith("\xEF\xBB\xBF")) {
        mark = 3;
    } else if (head_.startsWith(QByteArrayView("\xFF\xFE", 2))) {
        units_ = Units::Utf16LE;
        mark = 2;
    } else if (head_.startsWith(QByteArrayView("\xFE\xFF", 2))) {
        units_ = Units::Utf16BE;
        mark = 2;
    }
    notContentBytes_ += std::min(mark, head_.size());  // counted as no content
    // What follows the mark in the head is text and must be counted before later bytes. After a
    // two-byte mark, the third byte waits in pendingByte_ as half a unit.
    const QByteArray head = std::exchange(head_, {});
    Feed16Or8(QByteArrayView(head).sliced(std::min(mark, head.size())));
}

void TableTextSurvey::Feed16Or8(QByteArrayView piece)
{
    if (piece.isEmpty())
        return;
    if (units_ == Units::Bytes) {
        // Once set it stays set, whatever later pieces hold.
        sawNul_ = sawNul_ || std::memchr(piece.data(), 0, std::size_t(piece.size())) != nullptr;
        Count(piece.data(), piece.data() + piece.size(), 1);
        return;
    }
    std::u16string units;
    units.reserve(std::size_t(piece.size() / 2 + 1));
    for (const char b : piece) {
        if (!oddByte_) {
            oddByte_ = true;
            pendingByte_ = static_cast<unsigned char>(b);
            continue;
        }
        oddByte_ = false;
        const auto next = static_cast<unsigned char>(b);
        // The bytes 41 00 in little-endian order and 00 41 in big-endian order both give 0x0041.
        units.push_back(units_ == Units::Utf16LE ? char16_t(pendingByte_ | next << 8)
                                                 : char16_t(pendingByte_ << 8 | next));
    }
    // Looked for in whole units, because an ASCII character in UTF-16 has a zero byte of its own.
    sawNul_ = sawNul_ || units.find(char16_t(0)) != std::u16string::npos;
    Count(units.data(), units.data() + units.size(), 2);
}

void TableTextSurvey::Finish()
{
    // A text too short to tell; a byte left over from the last unit is text.
    if (units_ == Units::Unknown)
        TellUnits();
    if (oddByte_) {
        oddByte_ = false;
        current_ += 1;
    }
    // "a\nb" gets its second line here, while "a\n" has nothing pending and stays at one. A
    // repeated call adds nothing, since current_ is back at zero.
    if (current_ > 0) {
        ++lines_;
        longest_ = std::max(longest_, current_);
        current_ = 0;
    }
}

TableTextSurvey::NotText TableTextSurvey::Text() const
{
    // This covers every byte fed; the checks below see just the sample.
    if (sawNul_)
        return NotText::NulCharacter;
    const DetectedEncoding encoding = Encoding();
    if (encoding.markLength == 0)
        return NotText::No;
    // The sample may end inside a character the rest of the file finishes.
    const QByteArrayView body = QByteArrayView(sample_).sliced(std::min(encoding.markLength, sample_.size()));
    if (encoding.encoding == TextEncoding::Utf8) {
        Utf8Validator utf8;
        utf8.Feed(body);
        // An unfinished character counts as broken only if no bytes follow the sample.
        return utf8.Broken() || (!utf8.Valid() && bytes_ == sample_.size()) ? NotText::BrokenUtf8 : NotText::No;
    }
    const bool little = encoding.encoding == TextEncoding::Utf16LE;
    const qsizetype units = body.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const auto unit = [&](qsizetype at) {
            const auto a = static_cast<unsigned char>(body[2 * at]);
            const auto b = static_cast<unsigned char>(body[2 * at + 1]);
            return char16_t(little ? a | b << 8 : a << 8 | b);
        };
        const char16_t u = unit(i);
        // Pairs are stepped over whole, so a low surrogate met here has no high one before it.
        if (QChar::isLowSurrogate(u))
            return NotText::BrokenUtf16;
        if (!QChar::isHighSurrogate(u))
            continue;
        if (i + 1 == units)
            return bytes_ == sample_.size() ? NotText::BrokenUtf16 : NotText::No;
        if (!QChar::isLowSurrogate(unit(i + 1)))
            return NotText::BrokenUtf16;
        // Skips the low half: for D83D DE00, this step and the loop's own move past both units.
        ++i;
    }
    return NotText::No;
}

}  // namespace tablefile
