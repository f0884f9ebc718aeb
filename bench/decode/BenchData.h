#pragma once
// Archive lines for the decoding benchmarks: random records, one in eight with a
// threshold mark, one in sixteen a failure, one in thirty-two an empty slot.
#include "decode/ArchiveRecord.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <vector>

inline QStringList BenchArchiveLines(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (random.bounded(32) == 0) {
            lines.append(QString::fromUtf16(kEmptyRecordLine));
            continue;
        }
        QByteArray record(8, '\0');
        for (char& b : record)
            b = char(random.bounded(256));
        const int kind = random.bounded(16);
        record[7] = char(kind == 0 ? 0x04 : kind <= 2 ? 0x01 + kind - 1 : 0x00);
        lines.append(QString::fromLatin1(record.toHex().toUpper()));
    }
    return lines;
}

// Seconds of processor time this process has used. The machine is shared, so wall
// time swings with the other work on it; processor time is what the code costs.
inline double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
