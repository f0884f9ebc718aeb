#pragma once
// Puts the chosen language into effect for a whole program: the project's English
// catalogues (embedded by the build under :/i18n) and Qt's own catalogue for the
// buttons and labels of its dialogs. Each program calls SetUpLanguage once, right
// after creating its application object and before making any text.
#include "settings/UiLanguage.h"

class QCoreApplication;
class QLocale;

// Whether Qt's own texts follow the language too: its catalogue and its default locale
// (month names, dates and sizes in its dialogs and calendars). A program with dialogs
// wants them; a console program has none, and Qt's catalogue would only turn the
// system's error texts (QFile::errorString) Russian. Numbers keep the system's decimal
// separator either way: the program asks QLocale::system() for it.
enum class QtTexts { Translated, AsWritten };

// Chooses from settings.ini (SettingsFilePath()) and the process's environment, and
// installs the choice. Returns the language chosen.
UiLanguage SetUpLanguage(QCoreApplication& app, QtTexts qtTexts = QtTexts::Translated);

// Installs the catalogues of language into app. False when one is missing: an embedded
// catalogue of ours, or Qt's Russian catalogue (qt6-translations-l10n); the texts it
// would have translated then stay as written.
bool InstallLanguage(QCoreApplication& app, UiLanguage language, QtTexts qtTexts = QtTexts::Translated);

// Qt's default locale for the language: the system's own when it speaks that language
// (its country's formats kept), else the language's usual one. With no locale set the
// system's is C, whose dates are English.
QLocale LocaleForLanguage(UiLanguage language, const QLocale& system);
