/*
 * Writes an analysis as JSON text by appending to one byte array. The two public functions walk
 * the substances or the episodes and emit each key followed by its value, sharing the helper for
 * the period. The writer places commas from two flags and does not check nesting, so each key
 * needs exactly one value after it and each opened bracket its matching close. Taking the text
 * moves it out, so that comes last.
 */
#include "analysis/AnalysisJson.h"

#include <charconv>
#include <cmath>

namespace analysis {

namespace {

// A small writer that keeps the keys in the order they are written (QJsonObject
// sorts them).
class JsonText {
public:
    // The key is written unescaped, so it must hold no quote, backslash or control character. The
    // flag set at the end keeps the comma away from the value: without it the text would read "a":
    // , 1.
    void Key(const char* key)
    {
        Separator();
        out_ += '"';
        out_ += key;
        out_ += "\": ";
        afterKey_ = true;
    }
    void String(const QString& text)
    {
        Separator();
        QString escaped;
        escaped.reserve(text.size() + 2);
        escaped += u'"';
        for (const QChar c : text) {
            switch (c.unicode()) {
            case u'"': escaped += QLatin1String("\\\""); break;
            case u'\\': escaped += QLatin1String("\\\\"); break;
            case u'\n': escaped += QLatin1String("\\n"); break;
            case u'\r': escaped += QLatin1String("\\r"); break;
            case u'\t': escaped += QLatin1String("\\t"); break;
            default:
                if (c.unicode() < 0x20)
                    escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else
                    escaped += c;
            }
        }
        escaped += u'"';
        // Converted as a whole, so a surrogate pair becomes one UTF-8 character.
        out_ += escaped.toUtf8();
    }
    void Number(double v)
    {
        Separator();
        // JSON has no notation for infinity or NaN.
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
        // to_chars ignores the locale, which keeps the decimal point a point.
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr - buf);
    }
    void Integer(long long v)
    {
        Separator();
        out_ += QByteArray::number(v);
    }
    void Null()
    {
        Separator();
        out_ += "null";
    }
    void Time(const std::optional<Seconds>& t) { t ? String(FormatIsoTime(*t)) : Null(); }
    // The dereferenced value is a plain double, so this calls the overload above and not itself.
    void Number(const std::optional<double>& v) { v ? Number(*v) : Null(); }
    // A container is itself a value of the one around it, so its comma is settled first; only then
    // is the flag set for its own first element. The other way round, the separator would clear
    // the flag and the first element would get a comma.
    void Open(char bracket)
    {
        Separator();
        out_ += bracket;
        first_ = true;
    }
    // Whatever was inside, the closed container now counts as an element of its parent, so the
    // next value there needs a comma. This is why one flag does without a stack, even after an
    // empty list.
    void Close(char bracket)
    {
        out_ += bracket;
        first_ = false;
    }
    // Ends the text with a newline and hands over the buffer; the writer is not meant to be used
    // afterwards.
    QByteArray Take()
    {
        out_ += '\n';
        return std::move(out_);
    }

private:
    // A comma before every value but the first in its container and one after a key.
    void Separator()
    {
        // The key has already written any comma for the pair and cleared first_, so its value only
        // resets this flag.
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_)
            out_ += ", ";
        first_ = false;
    }
    QByteArray out_;
    bool first_ = true;
    bool afterKey_ = false;
};

}  // namespace

namespace {

void PeriodJson(JsonText& json, const Period& period)
{
    json.Key("period");
    json.Open('{');
    json.Key("from"), json.Time(period.from);
    json.Key("to"), json.Time(period.to);
    json.Close('}');
}

void ShiftJson(JsonText& json, const ShiftFigures& f)
{
    json.Open('{');
    json.Key("start"), json.Time(f.start);
    json.Key("end"), json.Time(f.end);
    json.Key("twa8"), json.Number(f.twa8);
    json.Key("hours"), json.Number(f.hours);
    json.Key("failure_hours"), json.Number(f.failureHours);
    json.Key("measured_mean"), json.Number(f.measuredMean);
    json.Key("stel15_max"), json.Number(f.stel15Max);
    json.Key("stel15_at"), json.Time(f.stel15At);
    json.Key("max"), json.Number(f.max);
    json.Key("readings"), json.Integer(f.readings);
    json.Close('}');
}

}  // namespace

// For an analysis made without the exposure figures, the hours come out as 0, the shifts as an
// empty list, and the 15-minute and 8-hour figures as null.
QByteArray StatsJson(const TableAnalysis& analysis, const Limits& limits, const Units& units)
{
    JsonText json;
    json.Open('{');
    json.Key("substances");
    json.Open('[');
    for (const SubstanceAnalysis& s : analysis.substances) {
        const Figures& f = s.figures;
        json.Open('{');
        // The comma operator makes key and value one statement, so the condition skips both. A
        // missing instrument drops the key, whereas a missing unit below is written as null.
        if (!s.instrument.isEmpty())
            json.Key("instrument"), json.String(s.instrument);
        json.Key("name"), json.String(s.rows.name);
        json.Key("readings"), json.Integer(f.readings);
        json.Key("failures"), json.Integer(f.failures);
        json.Key("min"), json.Number(f.min);
        json.Key("max"), json.Number(f.max);
        json.Key("mean"), json.Number(f.mean);
        json.Key("threshold1"), json.Integer(f.threshold1);
        json.Key("threshold2"), json.Integer(f.threshold2);
        json.Key("episodes"), json.Integer(f.episodes);
        json.Key("first"), json.Time(f.first);
        json.Key("last"), json.Time(f.last);
        json.Key("stel15_max"), json.Number(f.stel15Max);
        json.Key("stel15_at"), json.Time(f.stel15At);
        json.Key("twa8_max"), json.Number(f.twa8Max);
        json.Key("twa8_at"), json.Time(f.twa8At);
        json.Key("hours"), json.Number(f.hours);
        json.Key("failure_hours"), json.Number(f.failureHours);
        const QString unit = UnitOf(units, s.rows.name);
        json.Key("unit"), unit.isEmpty() ? json.Null() : json.String(unit);
        const SubstanceLimits limit = LimitsOf(limits, s.rows.name);
        json.Key("limits");
        json.Open('{');
        json.Key("twa8"), json.Number(limit.twa8);
        json.Key("stel15"), json.Number(limit.stel15);
        json.Key("ceiling"), json.Number(limit.ceiling);
        json.Close('}');
        json.Key("shifts");
        json.Open('[');
        for (const ShiftFigures& shift : f.shifts)
            ShiftJson(json, shift);
        json.Close(']');
        json.Close('}');
    }
    json.Close(']');
    PeriodJson(json, analysis.period);
    json.Key("skipped_rows"), json.Integer(analysis.skippedRows);
    json.Close('}');
    return json.Take();
}

QByteArray EpisodesJson(const TableAnalysis& analysis)
{
    JsonText json;
    json.Open('{');
    json.Key("episodes");
    json.Open('[');
    for (const Episode& e : analysis.episodes) {
        json.Open('{');
        // An episode carries only an index, so its name comes from the substance list of the same
        // analysis, and the index must lie within that list.
        const SubstanceAnalysis& s = analysis.substances[std::size_t(e.substance)];
        if (!s.instrument.isEmpty())
            json.Key("instrument"), json.String(s.instrument);
        json.Key("substance"), json.String(s.rows.name);
        json.Key("level"), json.Integer(int(e.level));
        json.Key("start"), json.Time(e.start);
        json.Key("end"), json.Time(e.end);
        // Runs to the end of the last reading's hold, so it can be longer than end minus start.
        json.Key("duration"), json.Integer(e.duration);
        json.Key("peak"), json.Number(e.peak);
        json.Key("readings"), json.Integer(qsizetype(e.rows.size()));
        json.Close('}');
    }
    json.Close(']');
    PeriodJson(json, analysis.period);
    json.Key("skipped_rows"), json.Integer(analysis.skippedRows);
    json.Close('}');
    return json.Take();
}

}  // namespace analysis
