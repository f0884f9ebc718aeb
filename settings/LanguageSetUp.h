#pragma once
// Puts the chosen language into effect for a whole program: the project's English
// catalogues (embedded by the build under :/i18n) and Qt's own catalogue for the
// buttons and labels of its dialogs. Each program calls SetUpLanguage once, right
// after creating its application object and before making any text.
#include "settings/UiLanguage.h"

class QCoreApplication;

// Chooses from settings.ini (SettingsFilePath()) and the process's environment, and
// installs the choice. Returns the language chosen.
UiLanguage SetUpLanguage(QCoreApplication& app);

// Installs the catalogues of language into app. False when one is missing: an embedded
// catalogue of ours, or Qt's Russian catalogue (qt6-translations-l10n); the texts it
// would have translated then stay as written.
bool InstallLanguage(QCoreApplication& app, UiLanguage language);
