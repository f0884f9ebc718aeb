#pragma once
// Which language the window and the command line speak. Russian is the language the
// texts are written in; English is the one translation.
#include <QProcessEnvironment>
#include <QString>

#include <optional>

enum class UiLanguage { Russian, English };

// The user's locale as gettext reads it: LANGUAGE (a colon list, its first entry), then
// LC_ALL, LC_MESSAGES, LANG; the first one set and not empty decides. "en" or "en_*"
// (with any encoding or modifier) is English; anything else, C and POSIX included, Russian.
UiLanguage LanguageOfLocale(const QProcessEnvironment& environment);

// settings.ini's [View] Language: "ru" or "en" (any case, spaces around allowed);
// anything else is no choice, and the locale decides.
std::optional<UiLanguage> LanguageOfSetting(const QString& value);

// The setting when it names a language, else the locale.
UiLanguage ChooseLanguage(const QProcessEnvironment& environment, const QString& setting);

// The [View] Language value of the settings file at path (empty when absent).
QString ReadLanguageSetting(const QString& settingsPath);
