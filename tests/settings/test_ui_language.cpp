// The language the programs speak: the user's locale as gettext reads it, and
// settings.ini's [View] Language over it.
#include "settings/SettingsStore.h"
#include "settings/UiLanguage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks which of two interface languages the settings code picks, first from locale variables
// alone and then with a settings value laid over them. The table-driven tests turn lists of
// strings into a private QProcessEnvironment, so the machine's own locale never affects a result.
// The last test takes the value through a real ini file before handing it to the same choice.
// UiLanguage has to be a metatype because the data rows carry it in a QVariant between a _data
// slot and QFETCH.
Q_DECLARE_METATYPE(UiLanguage)

namespace {
// "NAME=value" pairs; a pair with nothing after '=' sets the variable empty.
QProcessEnvironment Environment(const QStringList& pairs)
{
    QProcessEnvironment environment;
    // The value is everything after the first '=', so further '=' signs stay in it. "LANGUAGE="
    // stores an empty value, which is a different state from not inserting the variable at all.
    for (const QString& pair : pairs)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return environment;
}
}  // namespace

class TestUiLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromLocale_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<UiLanguage>("expected");
        const auto en = UiLanguage::English;
        const auto ru = UiLanguage::Russian;
        // Russian is the fallback: no variables, C, POSIX and a third language such as German all
        // end there, and only English has to be asked for.
        QTest::newRow("nothing set") << QStringList{} << ru;
        QTest::newRow("LANG en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << en;
        QTest::newRow("LANG ru_RU.UTF-8") << QStringList{"LANG=ru_RU.UTF-8"} << ru;
        QTest::newRow("LANG C") << QStringList{"LANG=C"} << ru;
        QTest::newRow("LANG POSIX") << QStringList{"LANG=POSIX"} << ru;
        QTest::newRow("LANG C.UTF-8") << QStringList{"LANG=C.UTF-8"} << ru;
        QTest::newRow("LANG de_DE") << QStringList{"LANG=de_DE.UTF-8"} << ru;
        QTest::newRow("LANG en bare") << QStringList{"LANG=en"} << en;
        QTest::newRow("LANG en@modifier") << QStringList{"LANG=en@euro"} << en;
        // The language code must be exactly "en". A test on the first letter would accept "eo",
        // and one on the first two letters would accept "enx_US".
        QTest::newRow("LANG eo is not en") << QStringList{"LANG=eo.UTF-8"} << ru;
        QTest::newRow("LANG enx is not en") << QStringList{"LANG=enx_US"} << ru;
        QTest::newRow("LC_MESSAGES over LANG") << QStringList{"LANG=ru_RU.UTF-8", "LC_MESSAGES=en_GB.UTF-8"} << en;
        // LANG comes last in this list and LC_ALL second, yet LC_ALL decides: precedence goes by
        // variable name, not by insertion order.
        QTest::newRow("LC_ALL over LC_MESSAGES")
            << QStringList{"LC_MESSAGES=en_GB.UTF-8", "LC_ALL=ru_RU.UTF-8", "LANG=en_US"} << ru;
        // C is a real value, so the search stops at LC_ALL and never reaches the English LANG.
        QTest::newRow("LC_ALL C over English LANG") << QStringList{"LC_ALL=C", "LANG=en_US.UTF-8"} << ru;
        QTest::newRow("LANGUAGE over LC_ALL") << QStringList{"LANGUAGE=en", "LC_ALL=ru_RU.UTF-8"} << en;
        QTest::newRow("LANGUAGE Russian over English LC_ALL") << QStringList{"LANGUAGE=ru", "LC_ALL=en_US.UTF-8"} << ru;
        QTest::newRow("LANGUAGE first entry decides") << QStringList{"LANGUAGE=en_GB:ru", "LANG=ru_RU"} << en;
        QTest::newRow("LANGUAGE first entry Russian") << QStringList{"LANGUAGE=ru:en", "LANG=en_US"} << ru;
        QTest::newRow("empty LANGUAGE skipped") << QStringList{"LANGUAGE=", "LANG=en_US.UTF-8"} << en;
        QTest::newRow("empty LC_ALL skipped") << QStringList{"LC_ALL=", "LC_MESSAGES=en_US"} << en;
        // The value ":en" is not empty, only its first entry is. The result must not be taken from
        // the second entry, which would give English.
        QTest::newRow("LANGUAGE empty first entry") << QStringList{"LANGUAGE=:en", "LANG=ru_RU.UTF-8"} << ru;
    }

    void fromLocale()
    {
        QFETCH(QStringList, environment);
        QFETCH(UiLanguage, expected);
        QCOMPARE(LanguageOfLocale(Environment(environment)), expected);
    }

    void settingOverridesLocale_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<UiLanguage>("expected");
        const auto en = UiLanguage::English;
        const auto ru = UiLanguage::Russian;
        QTest::newRow("en over Russian locale") << "en"
                                                << "ru_RU.UTF-8" << en;
        QTest::newRow("ru over English locale") << "ru"
                                                << "en_US.UTF-8" << ru;
        // Case and surrounding blanks are ignored. The C locale alone would give Russian, so
        // English here proves the setting was recognised.
        QTest::newRow("EN any case, spaced") << " EN "
                                             << "C" << en;
        QTest::newRow("empty: locale decides") << ""
                                               << "en_US.UTF-8" << en;
        QTest::newRow("unknown: locale decides") << "de"
                                                 << "en_US.UTF-8" << en;
        // Only the two-letter code counts; "english" is treated like any unknown word and leaves
        // the choice to the locale.
        QTest::newRow("unknown: locale decides ru") << "english"
                                                    << "C" << ru;
    }

    void settingOverridesLocale()
    {
        QFETCH(QString, setting);
        QFETCH(QString, lang);
        QFETCH(UiLanguage, expected);
        QCOMPARE(ChooseLanguage(Environment({QStringLiteral("LANG=") + lang}), setting), expected);
    }

    // The override as the settings file holds it, beside the port settings.
    void settingReadFromFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        // The file does not exist yet, and reading it must give an empty setting, which
        // ChooseLanguage treats as no override.
        QCOMPARE(ReadLanguageSetting(path), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Section and key are in lower case with blanks around '=', so this also checks that
        // lookup ignores case and that neither the blank nor the CR ends up in the value.
        file.write("[Port]\r\nAddr=COM3\r\n[view]\r\nlanguage = en\r\n");
        // Closing flushes QFile's buffer; without it the read below could still find an empty
        // file.
        file.close();
        QCOMPARE(ReadLanguageSetting(path), QStringLiteral("en"));
        QCOMPARE(ChooseLanguage(Environment({QStringLiteral("LC_ALL=C")}), ReadLanguageSetting(path)),
                 UiLanguage::English);
    }
};

QTEST_GUILESS_MAIN(TestUiLanguage)
#include "test_ui_language.moc"
