#pragma once
// An independent calculation of the analysis figures, written from their definitions
// and sharing no code with the program: rows are read with QDate/QTime and a regular
// expression, and held values are laid out second by second, so the averages are
// plain sums over the seconds of each window.
#include "common/TableRow.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace reference {

struct Row {
    qint64 t = 0;
    bool failure = false;
    double v = 0;
    int mark = 0;
    int row = 0;
};

struct Episode {
    QString substance;
    int level = 0;
    qint64 start = 0, end = 0;
    double peak = 0;
    int readings = 0;
};

struct Figures {
    int readings = 0, failures = 0, t1 = 0, t2 = 0, episodes = 0;
    std::optional<double> min, max, mean, stel, twa;
    std::optional<qint64> first, last;
    double hours = 0;
};

struct Result {
    QMap<QString, Figures> figures;
    std::vector<Episode> episodes;  // by substance name, then time
    int skipped = 0;
};

inline qint64 Seconds(const QDate& d, const QTime& t)
{
    return (d.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + t.msecsSinceStartOfDay() / 1000;
}

inline Result Calculate(const TableRows& rows, std::size_t first = 1)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?\\d+(?:[.,]\\d+)?)\\s*(?:\\(Порог ([12])\\))?\\s*$"));
    Result result;
    QMap<QString, std::vector<Row>> bySubstance;
    for (std::size_t r = first; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        if (row[0].isEmpty() && row[1].isEmpty() && row[2].isEmpty())
            continue;
        const QString dt = row[0].trimmed();
        const QDate date = QDate::fromString(dt.left(10), QStringLiteral("dd.MM.yyyy"));
        const QTime time = QTime::fromString(dt.mid(11), QStringLiteral("HH:mm:ss"));
        const bool dateOk = dt.size() == 19 && dt[10] == u' ' && date.isValid() && time.isValid();
        Row parsed;
        parsed.row = int(r);
        const QRegularExpressionMatch m = number.match(row[1]);
        if (!dateOk || (row[1].trimmed() != QStringLiteral("Отказ") && !m.hasMatch())) {
            ++result.skipped;
            continue;
        }
        // A mark must follow the number after a blank.
        if (m.hasMatch() && !m.captured(2).isEmpty() && !row[1].contains(QStringLiteral(" (Порог"))) {
            ++result.skipped;
            continue;
        }
        parsed.t = Seconds(date, time);
        if (m.hasMatch()) {
            parsed.v = m.captured(1).replace(u',', u'.').toDouble();
            parsed.mark = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        } else {
            parsed.failure = true;
        }
        bySubstance[row[2]].push_back(parsed);
    }

    for (auto it = bySubstance.begin(); it != bySubstance.end(); ++it) {
        std::vector<Row>& s = it.value();
        std::stable_sort(s.begin(), s.end(), [](const Row& a, const Row& b) { return a.t < b.t; });
        Figures f;
        // Second by second: what is held, from the first row to beyond the last window.
        const qint64 t0 = s.front().t;
        const qint64 span = s.back().t - t0 + 600 + 8 * 3600 + 1;
        std::vector<double> value(std::size_t(span), 0.0);
        std::vector<char> held(std::size_t(span), 0);
        double sum = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i].failure) {
                ++f.failures;
                continue;
            }
            ++f.readings;
            f.t1 += s[i].mark == 1;
            f.t2 += s[i].mark == 2;
            sum += s[i].v;
            f.min = f.min ? std::min(*f.min, s[i].v) : s[i].v;
            f.max = f.max ? std::max(*f.max, s[i].v) : s[i].v;
            if (!f.first)
                f.first = s[i].t;
            f.last = s[i].t;
            qint64 end = s[i].t + 600;
            if (i + 1 < s.size())
                end = std::min(end, s[i + 1].t);
            for (qint64 sec = s[i].t; sec < end; ++sec) {
                value[std::size_t(sec - t0)] = s[i].v;
                held[std::size_t(sec - t0)] = 1;
            }
        }
        std::vector<long double> before(value.size() + 1, 0.0L);
        qint64 heldSeconds = 0;
        for (std::size_t k = 0; k < value.size(); ++k) {
            before[k + 1] = before[k] + value[k];
            heldSeconds += held[k];
        }
        f.hours = heldSeconds / 3600.0;
        for (const Row& r : s) {
            if (r.failure)
                continue;
            const std::size_t a = std::size_t(r.t - t0);
            const double stel = double((before[a + 900] - before[a]) / 900.0L);
            const double twa = double((before[a + 28800] - before[a]) / 28800.0L);
            f.stel = f.stel ? std::max(*f.stel, stel) : stel;
            f.twa = f.twa ? std::max(*f.twa, twa) : twa;
        }
        if (f.readings)
            f.mean = sum / f.readings;

        // Episodes: cut the rows into runs of marked readings.
        std::vector<Episode> runs;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const bool marked = !s[i].failure && s[i].mark > 0;
            if (!marked)
                continue;
            const bool continues = i > 0 && !s[i - 1].failure && s[i - 1].mark > 0 && s[i].t - s[i - 1].t <= 600;
            if (!continues)
                runs.push_back({it.key(), 0, s[i].t, s[i].t, s[i].v, 0});
            Episode& e = runs.back();
            e.level = std::max(e.level, s[i].mark);
            e.end = s[i].t;
            e.peak = std::max(e.peak, s[i].v);
            ++e.readings;
        }
        f.episodes = int(runs.size());
        result.episodes.insert(result.episodes.end(), runs.begin(), runs.end());
        result.figures.insert(it.key(), f);
    }
    return result;
}

}  // namespace reference
