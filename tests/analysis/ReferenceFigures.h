/*
 * Turns a table of text cells into figures, shifts and episodes for each substance, for tests to
 * hold the program's output against. Calculate parses the rows and groups them by substance, then
 * sorts each group by time and lays its holds out in two arrays with one slot a second. Hours,
 * window averages and shifts come from those arrays; counts, minimum, maximum, mean and episodes
 * come from the rows. Times are seconds since 1970 without a time zone, and inside the calculation
 * periods and shifts exclude their end.
 */
#pragma once
// An independent calculation of the analysis figures, written from their definitions
// and sharing no code with the program: rows are read with QDate/QTime and a regular
// expression, and what each substance holds is laid out second by second, so every
// integral is a plain sum over seconds and the highest 15-minute average is found by
// trying every whole-second start (c changes only at whole seconds).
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

// end is the time of the last marked reading, while duration runs on to the end of that reading's
// hold, so it is not end minus start.
struct Episode {
    QString substance;
    int level = 0;
    qint64 start = 0, end = 0, duration = 0;
    double peak = 0;
    int readings = 0;
};

// end is the first second after the shift. hours counts the seconds covered by readings; failed
// time is kept apart in failureHours.
struct Shift {
    qint64 start = 0, end = 0;
    double twa8 = 0, hours = 0, failureHours = 0;
    std::optional<double> measuredMean, stel, max;
    int readings = 0;
};

struct Figures {
    int readings = 0, failures = 0, t1 = 0, t2 = 0, episodes = 0;
    std::optional<double> min, max, mean, stel, twa;
    std::optional<qint64> first, last, twaAt;
    double hours = 0, failureHours = 0;
    std::vector<Shift> shifts;
};

struct Result {
    QMap<QString, Figures> figures;
    std::vector<Episode> episodes;  // by substance name, then time
    int skipped = 0;
};

// The period [from, to] (both seconds included) and the shifts (start after midnight,
// length), calendar days by default.
struct Options {
    std::optional<qint64> from, to;
    qint64 shiftStart = 0, shiftLength = 86400;
};

inline qint64 Seconds(const QDate& d, const QTime& t)
{
    return (d.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + t.msecsSinceStartOfDay() / 1000;
}

// Rounds down for a positive b, where plain division rounds towards zero: -1 by 86400 gives -1,
// not 0, so a time before the day's shift start falls to the previous day's shift.
inline qint64 FloorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

inline Result Calculate(const TableRows& rows, std::size_t first = 1, const Options& options = {})
{
    static const QRegularExpression number(QStringLiteral("^\\s*(-?\\d+(?:[.,]\\d+)?)\\s*(?:\\(Порог ([12])\\))?\\s*$"));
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
            // The pattern alone would also take "25(Порог 1)"; such a row is skipped like an
            // unreadable one.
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

    const qint64 from = options.from.value_or(std::numeric_limits<qint64>::min() / 4);
    // The last second included becomes an exclusive bound: a period to 10:02:59 ends at 10:03:00.
    // Where no bound is given, a quarter of the type's range leaves room for sums and differences.
    const qint64 to = options.to ? *options.to + 1 : std::numeric_limits<qint64>::max() / 4;
    const auto inPeriod = [&](qint64 t) { return from <= t && t < to; };
    for (auto it = bySubstance.begin(); it != bySubstance.end(); ++it) {
        std::vector<Row>& s = it.value();
        // Rows of the same second keep their table order; the earlier one then holds for zero
        // seconds and the last one fills the time.
        std::stable_sort(s.begin(), s.end(), [](const Row& a, const Row& b) { return a.t < b.t; });
        Figures f;
        // Second by second from a window before the first row to one past the last hold.
        const qint64 t0 = s.front().t - 900;
        const qint64 span = s.back().t + 600 + 900 - t0;
        std::vector<double> value(std::size_t(span), 0.0);
        std::vector<char> state(std::size_t(span), 0);  // 0 no data, 1 reading, 2 failure
        // A row holds until the next row of its substance, failures included, and for 600 seconds
        // at most: readings at 10:00 and 10:15 leave 10:10 to 10:15 without data.
        const auto hold = [&](std::size_t i) {
            return i + 1 < s.size() ? std::min<qint64>(600, s[i + 1].t - s[i].t) : 600;
        };
        for (std::size_t i = 0; i < s.size(); ++i)
            for (qint64 sec = s[i].t; sec < s[i].t + hold(i); ++sec)
                if (inPeriod(sec)) {
                    // Failed seconds weigh as zero in the averages, and their state keeps them out
                    // of the measured hours.
                    value[std::size_t(sec - t0)] = s[i].failure ? 0.0 : s[i].v;
                    state[std::size_t(sec - t0)] = s[i].failure ? 2 : 1;
                }
        bool rowInPeriod = false, anyHeld = false;
        double sum = 0;
        for (const Row& r : s) {
            if (!inPeriod(r.t))
                continue;
            rowInPeriod = true;
            if (r.failure) {
                ++f.failures;
                continue;
            }
            ++f.readings;
            f.t1 += r.mark == 1;
            f.t2 += r.mark == 2;
            sum += r.v;
            f.min = f.min ? std::min(*f.min, r.v) : r.v;
            f.max = f.max ? std::max(*f.max, r.v) : r.v;
            if (!f.first)
                f.first = r.t;
            f.last = r.t;
        }
        if (f.readings)
            f.mean = sum / f.readings;
        // before[k] is the sum of the first k seconds, so the average of a window takes two
        // lookups instead of a loop over 900 values.
        std::vector<long double> before(value.size() + 1, 0.0L);
        qint64 held = 0, failed = 0;
        for (std::size_t k = 0; k < value.size(); ++k) {
            before[k + 1] = before[k] + value[k];
            held += state[k] == 1;
            failed += state[k] == 2;
            anyHeld = anyHeld || state[k] != 0;
        }
        // A row before the period can hold into it, so a substance with no row inside the period
        // is kept when some second of it is covered.
        if (!rowInPeriod && !anyHeld)
            continue;
        f.hours = held / 3600.0;
        f.failureHours = failed / 3600.0;
        const auto average = [&](qint64 a, qint64 b) {  // over [a, b) in absolute seconds, 0 outside the array
            const auto at = [&](qint64 t) {
                return before[std::size_t(std::clamp<qint64>(t - t0, 0, qint64(value.size())))];
            };
            return (at(b) - at(a)) / (long double)(b - a);
        };
        // With failures alone the highest average stays empty rather than zero.
        if (f.readings > 0 || held > 0) {
            for (qint64 a = t0; a + 900 <= t0 + span; ++a)
                f.stel = std::max(f.stel.value_or(0.0), double(average(a, a + 900)));
        }
        // Shifts: each one holding some second.
        std::map<qint64, Shift> shifts;
        for (qint64 k = 0; k < span; ++k) {
            if (!state[std::size_t(k)])
                continue;
            const qint64 t = t0 + k;
            // With a shift start of 20:00, a second at 02:00 lies 18 hours before that day's start
            // and rounds down to the shift begun the evening before.
            const qint64 start = FloorDiv(t - options.shiftStart, 86400) * 86400 + options.shiftStart;
            if (t >= start + options.shiftLength)
                continue;
            Shift& sh = shifts[start];
            sh.start = start;
            sh.end = start + options.shiftLength;
            // The divisor is eight hours whatever the shift's length: twelve hours at 40 give 60.
            sh.twa8 += value[std::size_t(k)] / 28800.0;
            sh.hours += state[std::size_t(k)] == 1 ? 1 / 3600.0 : 0;
            sh.failureHours += state[std::size_t(k)] == 2 ? 1 / 3600.0 : 0;
        }
        for (auto& [start, sh] : shifts) {
            if (sh.hours > 0)
                sh.measuredMean = sh.twa8 * 8 / sh.hours;
            // Windows lie wholly inside the shift, so a neighbouring shift's values do not enter;
            // a shift shorter than 900 seconds has no window.
            for (qint64 a = sh.start; a + 900 <= sh.end; ++a)
                sh.stel = std::max(sh.stel.value_or(0.0), double(average(a, a + 900)));
            for (const Row& r : s)
                if (!r.failure && inPeriod(r.t) && sh.start <= r.t && r.t < sh.end) {
                    ++sh.readings;
                    sh.max = std::max(sh.max.value_or(r.v), r.v);
                }
            // Strictly greater, so of equal shifts the earliest is named, since the map goes by
            // start time.
            if ((f.readings > 0 || held > 0) && (!f.twa || sh.twa8 > *f.twa)) {
                f.twa = sh.twa8;
                f.twaAt = sh.start;
            }
            f.shifts.push_back(sh);
        }

        // Episodes: cut the period's rows into runs of marked readings.
        std::vector<Episode> runs;
        std::optional<std::size_t> previous;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (!inPeriod(s[i].t))
                continue;
            const bool marked = !s[i].failure && s[i].mark > 0;
            // An unmarked reading, a failure or a gap of more than 600 seconds ends a run; rows
            // outside the period are passed over and cannot join one.
            const bool continues = previous && !s[*previous].failure && s[*previous].mark > 0
                && s[i].t - s[*previous].t <= 600;
            previous = i;
            if (!marked)
                continue;
            if (!continues)
                runs.push_back({it.key(), 0, s[i].t, s[i].t, 0, s[i].v, 0});
            Episode& e = runs.back();
            e.level = std::max(e.level, s[i].mark);
            e.end = s[i].t;
            // Set again at each marked reading, so the last one decides: marks at 10:05 and 10:10
            // before a failure at 10:15 last 600 seconds.
            e.duration = std::min(s[i].t + hold(i), to) - e.start;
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
