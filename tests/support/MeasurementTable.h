#pragma once
// Tables that look like a season of an analyser's work: sessions of readings a
// minute or so apart, each of one substance, separated by pauses from a few minutes
// to days; values that wander and cross the thresholds (marked as the instrument
// marks them), failures, rows sharing a date-time, and both decimal separators.
// The same seed always gives the same table.
#include "common/ArchiveFacts.h"
#include "common/TableRow.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

struct MeasurementTableOptions {
    int rows = 8191;
    int days = 0;  // when not 0, the table ends after this many days (and rows at most)
    quint32 seed = 1;
    QDateTime start = QDateTime(QDate(2024, 3, 4), QTime(8, 0, 0), Qt::UTC);
    QStringList substances = {QStringLiteral("толуол"), QStringLiteral("ацетон"), QStringLiteral("дихлорэтан")};
    bool bothSeparators = true;  // else the comma only
    bool withHeader = true;
};

inline QString MeasurementTime(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

inline TableRows MakeMeasurementTable(const MeasurementTableOptions& options)
{
    QRandomGenerator random(options.seed);
    TableRows rows;
    rows.reserve(std::size_t(options.rows) + 1);
    if (options.withHeader)
        rows.push_back(HeaderRow());
    QDateTime t = options.start;
    const QDateTime end = options.days > 0 ? options.start.addDays(options.days) : QDateTime();
    const auto full = [&] {
        return int(rows.size()) >= options.rows + (options.withHeader ? 1 : 0) || (end.isValid() && t >= end);
    };
    while (!full()) {
        const QString substance = options.substances[int(random.bounded(options.substances.size()))];
        // Some sessions alternate two substances row by row.
        const QString other =
            random.bounded(5) == 0 ? options.substances[int(random.bounded(options.substances.size()))] : substance;
        const int session = 5 + int(random.bounded(120));
        double level = 2 + random.bounded(30.0);
        for (int k = 0; k < session && !full(); ++k) {
            level = std::clamp(level + random.bounded(8.0) - 4.0, 0.0, 80.0);
            const int tenths = int(level * 10);
            QString text = QString::number(tenths / 10);
            if (tenths % 10)
                text +=
                    QString(options.bothSeparators && random.bounded(2) ? u'.' : u',') + QString::number(tenths % 10);
            if (random.bounded(60) == 0)
                text = QStringLiteral("Отказ");
            else if (tenths >= 400)
                text += QStringLiteral(" (Порог 2)");
            else if (tenths >= 200)
                text += QStringLiteral(" (Порог 1)");
            rows.push_back({MeasurementTime(t), text, k % 2 ? other : substance});
            // Mostly a minute apart; now and then the same second twice, or a pause
            // of a few minutes inside the session (some beyond the ten a reading holds).
            const quint32 step = random.bounded(100);
            t = t.addSecs(step < 3        ? 0
                              : step < 90 ? 30 + qint64(random.bounded(60))
                                          : 60 * (2 + qint64(random.bounded(14))));
        }
        t = t.addSecs(60 * (1 + qint64(random.bounded(random.bounded(4) == 0 ? 600 : 90))));
    }
    return rows;
}
