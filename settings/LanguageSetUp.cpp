/*
 * Chooses the interface language from the environment and the settings file, then installs the
 * translators and the default locale that go with it. SetUpLanguage makes the choice and passes it
 * to InstallLanguage, which takes one of two paths: Qt's own catalogue for Russian, or the
 * embedded catalogues for English. A translator that loads is owned by the application; one that
 * does not is deleted at once.
 */
#include "settings/LanguageSetUp.h"

#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Parented to the application: installed for its whole life.
bool InstallCatalogue(QCoreApplication& app, const QString& file)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(file)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool InstallQtRussian(QCoreApplication& app)
{
    auto* qt = new QTranslator(&app);
    // The loader tries the full locale first and then shorter names, so a file "qt_ru.qm" is found
    // as well as "qt_ru_RU.qm".
    if (!qt->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

// Every library and program embeds its own catalogue; a program holds those of the
// libraries it links, so it loads whatever it finds.
bool InstallEnglishCatalogues(QCoreApplication& app)
{
    const QDir folder(QStringLiteral(":/i18n"));
    const QStringList files = folder.entryList({QStringLiteral("*_en.qm")}, QDir::Files, QDir::Name);
    // Finding no catalogue at all counts as a failure, too. In the loop the install stands before
    // "&& all", because the other way round the first failure would skip the remaining files.
    bool all = !files.isEmpty();
    for (const QString& name : files)
        all = InstallCatalogue(app, folder.filePath(name)) && all;
    return all;
}
}  // namespace

UiLanguage SetUpLanguage(QCoreApplication& app, QtTexts qtTexts)
{
    const UiLanguage language =
        ChooseLanguage(QProcessEnvironment::systemEnvironment(), ReadLanguageSetting(SettingsFilePath()));
    // The chosen language is returned even when a catalogue is missing.
    InstallLanguage(app, language, qtTexts);
    return language;
}

QLocale LocaleForLanguage(UiLanguage language, const QLocale& system)
{
    const QLocale::Language wanted = language == UiLanguage::Russian ? QLocale::Russian : QLocale::English;
    // A British system keeps its own formats for English; a German one gets the United States
    // locale for English and the Russian one for Russian.
    if (system.language() == wanted)
        return system;
    return language == UiLanguage::Russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                           : QLocale(QLocale::English, QLocale::UnitedStates);
}

bool InstallLanguage(QCoreApplication& app, UiLanguage language, QtTexts qtTexts)
{
    // Only the default locale changes here; QLocale::system() still gives the system's formats
    // afterwards.
    if (qtTexts == QtTexts::Translated)
        QLocale::setDefault(LocaleForLanguage(language, QLocale::system()));
    // Qt's own texts are English as written; Russian needs its catalogue.
    if (language == UiLanguage::Russian)
        return qtTexts == QtTexts::AsWritten || InstallQtRussian(app);
    return InstallEnglishCatalogues(app);
}
