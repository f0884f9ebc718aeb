#include "analysis/Limits.h"

#include "common/DecimalNumber.h"

#include <QCoreApplication>

#include <charconv>

namespace analysis {

Limits ReadLimits(const SettingsStore& settings, const QStringList& substances)
{
    Limits limits;
    for (const QString& name : substances) {
        if (!LimitKeyProblem(name).isEmpty())
            continue;
        if (const auto value = ReadDecimalNumber(settings.ReadString(kLimitsSection, name, QString())))
            limits[name] = *value;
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
    if (substance.startsWith(u'[') || substance.startsWith(u';'))
        return QCoreApplication::translate("Limits", "название начинается с «[» или «;»");
    return {};
}

bool WriteLimit(SettingsStore& settings, const QString& substance, std::optional<double> limit, QString* error)
{
    return settings.WriteString(kLimitsSection, substance, limit ? LimitText(*limit) : QString(), error);
}

QString LimitText(double limit, QChar decimalPoint)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, limit);
    QString text = QString::fromLatin1(buf, r.ptr - buf);
    text.replace(u'.', decimalPoint);
    return text;
}

std::optional<double> LimitOf(const Limits& limits, const QString& substance)
{
    const auto it = limits.find(substance);
    return it == limits.end() ? std::nullopt : std::optional<double>(it->second);
}

}  // namespace analysis
