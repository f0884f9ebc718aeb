#pragma once
// Qt's own texts (the buttons and labels of the file, print and message dialogs) in
// the window's language, so no dialog speaks English in a Russian window.
class QCoreApplication;

// Installs Qt's Russian catalogue into app; false when it is not installed (the
// dialogs then keep Qt's English).
bool InstallQtTranslations(QCoreApplication& app);
