#pragma once
// The first pass over a table file: what reading it will make, before any row is made.
#include "tablefile/TextCodec.h"

#include <QByteArray>
#include <QByteArrayView>

namespace tablefile {

// Counts what reading a table file will make, as its bytes arrive: lines as the ".tx1"
// reader splits them (a CSV record is one line or more), the bytes that are not line
// ends, and the longest line in bytes. Knows the encoding once all bytes have been seen,
// and whether the bytes are text at all.
class TableTextSurvey {
public:
    // How much of the file's start must be text in the encoding its mark names.
    static constexpr qsizetype kTextSampleBytes = 64 * 1024;
    enum class NotText { No, NulCharacter, BrokenUtf8, BrokenUtf16 };

    void Feed(QByteArrayView piece);
    void Finish();

    // A text holds no NUL character anywhere. With a byte-order mark its first
    // kTextSampleBytes must also be UTF-8 or UTF-16 as the mark says; without one every
    // byte is a windows-1251 character, so a NUL is what tells a binary file.
    NotText Text() const;

    DetectedEncoding Encoding() const { return detector_.Result(); }
    qint64 Bytes() const { return bytes_; }
    qint64 Lines() const { return lines_; }
    qint64 ContentBytes() const { return bytes_ - notContentBytes_; }  // neither line ends nor the mark
    qint64 LongestLineBytes() const { return longest_; }

private:
    enum class Units { Unknown, Bytes, Utf16LE, Utf16BE };
    void TellUnits();
    void Feed16Or8(QByteArrayView piece);
    template <typename Unit>
    void Count(const Unit* p, const Unit* end, qint64 unitBytes);

    EncodingDetector detector_;
    Units units_ = Units::Unknown;
    QByteArray head_;       // the first bytes, until they tell the mark and units
    bool oddByte_ = false;  // UTF-16: half a unit carried to the next piece
    unsigned char pendingByte_ = 0;
    qint64 bytes_ = 0;
    qint64 lines_ = 0;
    qint64 notContentBytes_ = 0;
    qint64 longest_ = 0;
    qint64 current_ = 0;    // bytes of the line not yet ended
    bool afterCr_ = false;  // the last unit seen was a CR (an LF right after belongs to it)
    bool sawNul_ = false;
    QByteArray sample_;  // the first kTextSampleBytes, mark included
};

}  // namespace tablefile
