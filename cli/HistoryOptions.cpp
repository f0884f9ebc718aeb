/*
 * Recognises one option at a time for a caller's own argument loop: TakeHistoryOption tries the
 * history options in turn through TakeValueOption, which knows both spellings. The index moves
 * only when the value is a separate argument, and then rests on that value, so the caller's own
 * step leads to the next option.
 */
#include "cli/HistoryOptions.h"

cli::OptionTaken cli::TakeValueOption(const QStringList& args, qsizetype* i, const QString& name, QString* value)
{
    const QString& arg = args.at(*i);
    if (arg == name) {
        if (*i + 1 >= args.size())
            return OptionTaken::MissingValue;
        *value = args.at(++*i);
        return OptionTaken::Yes;
    }
    // The "=" belongs to the prefix, so "--database=x" is not mistaken for "--db". "--db=" gives
    // an empty value and still Yes.
    if (arg.startsWith(name + QLatin1Char('='))) {
        *value = arg.mid(name.size() + 1);
        return OptionTaken::Yes;
    }
    return OptionTaken::No;
}

cli::OptionTaken cli::TakeHistoryOption(const QStringList& args, qsizetype* i, HistoryOverrides* overrides,
                                        bool allowOff)
{
    if (allowOff && args.at(*i) == QLatin1String("--no-history")) {
        overrides->off = true;
        return OptionTaken::Yes;
    }
    QString value;
    OptionTaken taken = TakeValueOption(args, i, QStringLiteral("--db"), &value);
    if (taken == OptionTaken::Yes) {
        overrides->database = value;
        // TakeValueOption accepts a blank value, but a history option may not have one: "--db="
        // ends as MissingValue.
        return value.trimmed().isEmpty() ? OptionTaken::MissingValue : taken;
    }
    if (taken == OptionTaken::No) {
        taken = TakeValueOption(args, i, QStringLiteral("--instrument"), &value);
        if (taken == OptionTaken::Yes) {
            overrides->instrument = value;
            return value.trimmed().isEmpty() ? OptionTaken::MissingValue : taken;
        }
    }
    return taken;
}
