/*
 * Loads the catalogue from the Qt library's own translations folder and hands it to the
 * application.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(QCoreApplication& app)
{
    // Parented to the application: installed for its whole life.
    auto* qt = new QTranslator(&app);
    // Qt tries qt_ru_RU first, then shorter names such as qt_ru.
    if (!qt->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}
