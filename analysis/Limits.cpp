/*
 * Turns the text of a settings value into up to three optional limits and back, and gathers them
 * into a map keyed by substance name. ReadLimits passes over names that LimitKeyProblem objects
 * to, then parses each stored value and keeps it only when some limit is set. LimitsOf therefore
 * answers with an empty set of limits both for an unknown name and for a value that did not parse.
 */
#include "analysis/Limits.h"

#include "common/Blanks.h"
#include "common/DecimalNumber.h"

#include <QCoreApplication>

#include <charconv>

namespace analysis {

std::optional<SubstanceLimits> ReadSubstanceLimits(QStringView text)
{
    const QList<QStringView> parts = TrimBlanks(text).split(u';');
    // Empty text splits into one empty part, so it gives limits with nothing set, not a failure.
    if (parts.size() > 3)
        return std::nullopt;
    SubstanceLimits limits;
    std::optional<double>* targets[] = {&limits.twa8, &limits.stel15, &limits.ceiling};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (TrimBlanks(parts[i]).isEmpty())
            continue;
        const std::optional<double> value = ReadDecimalNumber(parts[i]);
        if (!value)
            return std::nullopt;
        *targets[i] = value;
    }
    return limits;
}

QString SubstanceLimitsText(const SubstanceLimits& limits)
{
    const std::optional<double> parts[] = {limits.twa8, limits.stel15, limits.ceiling};
    // Trailing empty parts are dropped but inner ones keep their place: a lone stel15 of 150 gives
    // used = 2 and ";150".
    int used = 0;
    for (int i = 0; i < 3; ++i)
        if (parts[i])
            used = i + 1;
    QStringList texts;
    for (int i = 0; i < used; ++i)
        texts.append(parts[i] ? LimitText(*parts[i]) : QString());
    return texts.join(u';');
}

Limits ReadLimits(const SettingsStore& settings, const QStringList& substances)
{
    Limits limits;
    for (const QString& name : substances) {
        if (!LimitKeyProblem(name).isEmpty())
            continue;
        const std::optional<SubstanceLimits> read =
            ReadSubstanceLimits(settings.ReadString(kLimitsSection, name, QString()));
        if (read && !read->Empty())
            limits[name] = *read;
    }
    return limits;
}

QString LimitKeyProblem(const QString& substance)
{
    if (substance.trimmed().isEmpty())
        return QCoreApplication::translate("Limits", "пустое название");
    if (substance.trimmed() != substance)
        return QCoreApplication::translate("Limits", "пробелы по краям названия");
    if (substance.contains(u'=') || substance.contains(u'\n') || substance.contains(u'\r'))
        return QCoreApplication::translate("Limits", "в названии есть «=» или перевод строки");
    // At the start of an INI line these open a section or a comment, so the name would not be read
    // as a key.
    if (substance.startsWith(u'[') || substance.startsWith(u';'))
        return QCoreApplication::translate("Limits", "название начинается с «[» или «;»");
    return {};
}

bool WriteLimits(SettingsStore& settings, const QString& substance, const SubstanceLimits& limits, QString* error)
{
    return settings.WriteString(kLimitsSection, substance, SubstanceLimitsText(limits), error);
}

QString LimitText(double limit, QChar decimalPoint)
{
    char buf[32];
    // The shortest form of any double fits in 32 characters, so the result's error code needs no
    // check.
    const auto r = std::to_chars(buf, buf + sizeof buf, limit);
    QString text = QString::fromLatin1(buf, r.ptr - buf);
    text.replace(u'.', decimalPoint);
    return text;
}

SubstanceLimits LimitsOf(const Limits& limits, const QString& substance)
{
    const auto it = limits.find(substance);
    return it == limits.end() ? SubstanceLimits{} : it->second;
}

}  // namespace analysis
