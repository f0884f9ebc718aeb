/*
 * Finds and edits sections and keys in a list of lines, with SplitLines and JoinLines as the way
 * in and out. Reads and edits share the same parsing: FindSection gives the index range of a
 * section, and ParseKeyLine then picks the key lines inside it. Edits work on a copy and return
 * it, so the caller's list stays unchanged. Section and key names are compared without regard to
 * case.
 */
#include "settings/IniDocument.h"

namespace ini {
namespace {

// The name in "[name]" (blanks around it dropped), or nothing when the line is no heading.
std::optional<QString> HeadingName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // Text after the first ']' is ignored: "[ Port ] x" gives "Port". "[]" is still a heading,
    // with an empty name, and so ends the section before it.
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // Windows takes "[name" without the bracket as a heading too; so do we.
    const QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return name.trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct KeyLine {
    QString name;
    QString value;
};

// A key line is "name=value"; comments and lines without '=' are not keys.
std::optional<KeyLine> ParseKeyLine(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c". A line such as "=5"
    // has no name and is no key.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    const QString name = line.left(eq).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return KeyLine{name, line.mid(eq + 1).trimmed()};
}

// [first, end) are the line indexes of a section's body (after its heading).
struct Range {
    qsizetype heading = -1;
    qsizetype first = 0;
    qsizetype end = 0;
};

std::optional<Range> FindSection(const QStringList& lines, const QString& section, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        const auto name = HeadingName(lines[i]);
        if (!name || !SameName(*name, section))
            continue;
        // The body runs to the next heading of whatever name, even a repeat of this one, or to the
        // end of the file. Callers can therefore parse each body line without meeting a heading.
        qsizetype end = i + 1;
        while (end < lines.size() && !HeadingName(lines[end]))
            ++end;
        return Range{i, i + 1, end};
    }
    return std::nullopt;
}

QString OneLine(QString text)
{
    // The pair goes first, so that CR LF becomes one space and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

QStringList SplitLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text ending in a line break has no further line after it.
    if (lines.last().isEmpty())
        lines.removeLast();
    // The split was at LF only, so a CR LF file leaves one CR at the end of each line. "a\r\nb"
    // gives "a" and "b".
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QString JoinLines(const QStringList& lines)
{
    QString text;
    // The last line gets an ending too, and lines that ended in LF alone come back with CR LF.
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

std::optional<QString> FindValue(const QStringList& lines, const QString& section, const QString& key)
{
    const auto range = FindSection(lines, section);
    if (!range)
        return std::nullopt;
    for (qsizetype i = range->first; i < range->end; ++i) {
        const auto kv = ParseKeyLine(lines[i]);
        // The first of several equal keys wins. "Addr=" gives an empty text, which is different
        // from nothing for a missing key.
        if (kv && SameName(kv->name, key))
            return kv->value;
    }
    return std::nullopt;
}

QStringList KeyNames(const QStringList& lines, const QString& section)
{
    QStringList names;
    const auto range = FindSection(lines, section);
    if (!range)
        return names;
    for (qsizetype i = range->first; i < range->end; ++i) {
        if (const auto kv = ParseKeyLine(lines[i]))
            names << kv->name;
    }
    return names;
}

QStringList WithValue(QStringList lines, const QString& section, const QString& key, const QString& value)
{
    // The key is cleaned before it is compared, so the name searched for is the name that would be
    // written.
    const QString keyText = OneLine(key).trimmed();
    const QString line = keyText + QLatin1Char('=') + OneLine(value);
    const auto range = FindSection(lines, section);
    if (!range) {
        // The separating blank line is added only when the last line has text, so repeated
        // additions do not pile up blank lines.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + OneLine(section).trimmed() + QLatin1Char(']') << line;
        return lines;
    }
    // Starting from the heading puts the first key of an empty section right below it.
    qsizetype lastKey = range->heading;
    for (qsizetype i = range->first; i < range->end; ++i) {
        const auto kv = ParseKeyLine(lines[i]);
        if (!kv)
            continue;
        if (SameName(kv->name, keyText)) {
            // The key keeps its own spelling; only the value changes.
            const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
            // Everything up to and including '=' is kept: "Addr = COM1" set to "COM3" becomes
            // "Addr =COM3", which reads the same because values are trimmed.
            lines[i] = lines[i].left(eq + 1) + OneLine(value);
            return lines;
        }
        lastKey = i;
    }
    // With the heading at 0, a key at 1 and a blank line at 2, the new key goes in at 2 and the
    // blank line still parts the sections.
    lines.insert(lastKey + 1, line);
    return lines;
}

std::optional<QStringList> WithoutSection(const QStringList& lines, const QString& section)
{
    QStringList kept = lines;
    bool found = false;
    // Each erase shifts the later indexes, so the section is searched for afresh. Each pass
    // removes at least the heading, so the loop ends.
    while (const auto range = FindSection(kept, section)) {
        kept.erase(kept.begin() + range->heading, kept.begin() + range->end);
        found = true;
    }
    if (!found)
        return std::nullopt;
    return kept;
}

}  // namespace ini
