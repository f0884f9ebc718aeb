#pragma once
// The folder the window's file dialogs (Open, Save, Export) start in: the one a file was
// last chosen in, by any of them, kept in settings.ini ([Files] Folder) from one run to
// the next. Until a file has been chosen, or when that folder is gone, the user's
// documents folder (else the home folder): never the working folder, which for a program
// started from a menu is wherever the desktop happened to be.
#include <QString>

QString DialogStartFolder(const QString& settingsPath);
// Keeps the folder of chosenFile. A settings file that cannot be written only costs the
// memory of the folder, never the command: false then, and nothing shown.
bool RememberDialogFolder(const QString& settingsPath, const QString& chosenFile);
