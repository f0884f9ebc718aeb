/*
 * Settles the interface language from a saved choice or, failing that, the process environment.
 * ChooseLanguage tries LanguageOfSetting on the text it is handed, which ReadLanguageSetting can
 * supply, and falls back to LanguageOfLocale. Nothing is kept between calls.
 */
#include "settings/UiLanguage.h"

#include "settings/SettingsStore.h"

namespace {
// "en", "en_GB.UTF-8", "en@euro", "en-US": the language part before any territory,
// encoding or modifier.
bool IsEnglish(const QString& locale)
{
    const QString trimmed = locale.trimmed();
    qsizetype end = 0;
    // The whole run of letters is compared, not a prefix: "en_GB" stops at 2 and matches, "eng"
    // stops at 3 and does not.
    while (end < trimmed.size() && trimmed.at(end).isLetter())
        ++end;
    return trimmed.left(end).compare(QLatin1String("en"), Qt::CaseInsensitive) == 0;
}
}  // namespace

UiLanguage LanguageOfLocale(const QProcessEnvironment& environment)
{
    // LANGUAGE is a list of preferences; only its first entry counts here.
    const QString firstWanted = environment.value(QStringLiteral("LANGUAGE")).section(QLatin1Char(':'), 0, 0);
    // With ":en" the first entry is empty, so the variables below decide.
    if (!firstWanted.isEmpty())
        return IsEnglish(firstWanted) ? UiLanguage::English : UiLanguage::Russian;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment.value(QLatin1String(name));
        // LC_ALL=C with LANG=en_US stops at LC_ALL and gives Russian.
        if (!value.isEmpty())
            return IsEnglish(value) ? UiLanguage::English : UiLanguage::Russian;
    }
    return UiLanguage::Russian;
}

std::optional<UiLanguage> LanguageOfSetting(const QString& value)
{
    const QString chosen = value.trimmed();
    if (chosen.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0)
        return UiLanguage::Russian;
    if (chosen.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return UiLanguage::English;
    return std::nullopt;
}

UiLanguage ChooseLanguage(const QProcessEnvironment& environment, const QString& setting)
{
    // The locale is worked out even when the setting wins, as value_or evaluates its argument
    // first.
    return LanguageOfSetting(setting).value_or(LanguageOfLocale(environment));
}

QString ReadLanguageSetting(const QString& settingsPath)
{
    return SettingsStore(settingsPath).ReadString(QStringLiteral("View"), QStringLiteral("Language"), QString());
}
