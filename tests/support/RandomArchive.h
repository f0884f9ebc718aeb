#pragma once
// A 65,536-byte archive image of random records with empty slots here and there, and
// what a complete download of it must leave: the raw lines and the table's rows.
#include "common/TableRow.h"
#include "decode/LineDecoder.h"

#include <QByteArray>
#include <QChar>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

inline QByteArray MakeRandomArchive(quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray image(65536, '\0');
    for (int record = 0; record < 8192; ++record) {
        char* r = image.data() + record * 8;
        if (random.bounded(10) == 0) {
            std::fill(r, r + 8, char(0xFF));
            continue;
        }
        for (int b = 0; b < 8; ++b)
            r[b] = char(random.bounded(256));
    }
    return image;
}

// The lines of a complete download: 8,191 archive lines, then "System info".
inline QStringList DownloadLines(const QByteArray& image)
{
    QStringList lines;
    for (int record = 0; record < 8191; ++record)
        lines.append(QString::fromLatin1(image.mid(record * 8, 8).toHex().toUpper()));
    lines.append(QStringLiteral("System info"));
    return lines;
}

// The rows those lines decode to (no header row).
inline TableRows DownloadRows(const QByteArray& image, QChar decimalPoint)
{
    TableRows rows;
    const QStringList lines = DownloadLines(image);
    for (int i = 0; i + 1 < lines.size(); ++i) {
        TableRow row;
        if (DecodeArchiveLine(lines[i], decimalPoint, row) == LineKind::Row)
            rows.push_back(row);
    }
    return rows;
}
