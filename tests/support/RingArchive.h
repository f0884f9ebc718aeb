#pragma once
// The instrument's archive as a ring: record k (k = 0, 1, 2, ...) is written into slot
// k mod 8,191, one a minute from a start time, so once it has wrapped a download holds
// the last 8,191 records with the newest in the middle of the image. Two downloads made
// some records apart overlap in the records both still hold.
#include "decode/LineDecoder.h"

#include <QByteArray>
#include <QDateTime>

inline constexpr int kRingSlots = 8191;

// The 8 bytes of a record (the layout the instrument writes).
inline QByteArray RecordBytes(const QDateTime& when, int substanceCode, int tenths, int flags)
{
    const QDate d = when.date();
    const QTime t = when.time();
    QByteArray r(8, '\0');
    r[0] = char(tenths & 0xFF);
    r[1] = char((tenths >> 8) & 0xFF);
    r[2] = char((t.second() & 0x3F) | ((substanceCode & 0x03) << 6));
    r[3] = char((t.minute() & 0x3F) | (((substanceCode >> 2) & 0x03) << 6));
    r[4] = char((t.hour() & 0x3F) | (((substanceCode >> 4) & 0x03) << 6));
    r[5] = char(d.day());
    r[6] = char(((d.year() - 2013) << 4) | d.month());
    r[7] = char(flags);
    return r;
}

inline QDateTime RingStart() { return QDateTime(QDate(2015, 2, 25), QTime(8, 0, 0), Qt::UTC); }

// Record k of the ring: a minute apart, a few substances, thresholds now and then.
inline QByteArray RingRecord(int k)
{
    return RecordBytes(RingStart().addSecs(qint64(k) * 60), (k / 500) % 18, (k * 37) % 6000 + (k % 3),
                       k % 97 == 0 ? 0x04 : (k % 13 == 0 ? 0x01 : 0));
}

// The 65,536-byte image after written records: the slots never written are empty.
inline QByteArray RingImage(int written)
{
    QByteArray image(65536, char(0xFF));
    for (int k = std::max(0, written - kRingSlots); k < written; ++k)
        image.replace((k % kRingSlots) * 8, 8, RingRecord(k));
    return image;
}

// The table row record k decodes to.
inline TableRow RingRow(int k, QChar decimalPoint)
{
    TableRow row;
    DecodeArchiveLine(QString::fromLatin1(RingRecord(k).toHex().toUpper()), decimalPoint, row);
    return row;
}
