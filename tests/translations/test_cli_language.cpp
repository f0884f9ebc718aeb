// gasarchive-cli speaks the language the locale and settings.ini choose: its messages
// from the download and the history come out in Russian or in English. Run as a
// process, so the English catalogues are the ones embedded in the real executable.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString Cli() { return qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"); }

struct Run {
    int exitCode = -1;
    QString err;
};

// Runs the command in a clean locale: only the variables given (NAME=value) are set.
Run RunCli(const QTemporaryDir& dir, const QStringList& locale, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QLatin1String(name));
    for (const QString& pair : locale)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    env.insert(QStringLiteral("GASARCHIVE_SETTINGS"), dir.filePath(QStringLiteral("settings.ini")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(Cli(), args);
    Run run;
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        cli.waitForFinished();
        return run;
    }
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}
}  // namespace

class TestCliLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messages_data()
    {
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<QString>("setting");  // [View] Language; empty: none
        QTest::addColumn<bool>("english");
        QTest::newRow("LANGUAGE en") << QStringList{"LANGUAGE=en", "LC_ALL=ru_RU.UTF-8"} << "" << true;
        QTest::newRow("LANG en_US") << QStringList{"LANG=en_US.UTF-8"} << "" << true;
        QTest::newRow("LC_ALL C") << QStringList{"LC_ALL=C"} << "" << false;
        QTest::newRow("LANG ru_RU") << QStringList{"LANG=ru_RU.UTF-8"} << "" << false;
        QTest::newRow("nothing set") << QStringList{} << "" << false;
        QTest::newRow("setting en over C") << QStringList{"LC_ALL=C"} << "en" << true;
        QTest::newRow("setting ru over en") << QStringList{"LANGUAGE=en", "LANG=en_US.UTF-8"} << "ru" << false;
        QTest::newRow("unknown setting") << QStringList{"LANG=en_US.UTF-8"} << "fr" << true;
    }

    void messages()
    {
        QFETCH(QStringList, locale);
        QFETCH(QString, setting);
        QFETCH(bool, english);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (!setting.isEmpty()) {
            QFile file(dir.filePath(QStringLiteral("settings.ini")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[View]\r\nLanguage=" + setting.toLatin1() + "\r\n");
        }

        // A port that is not there: the download's set-up failure.
        const Run download =
            RunCli(dir, locale, {"download", "--port", dir.filePath(QStringLiteral("no-such-port")), "--no-history"});
        QCOMPARE(download.exitCode, 3);
        const QString russianSetUp = QStringLiteral("Порт закрыт. Не удалось инициировать опрос концентрации.");
        const QString englishSetUp = QStringLiteral("Port closed. Could not start polling the concentration.");
        QVERIFY2(download.err.contains(english ? englishSetUp : russianSetUp), qPrintable(download.err));
        QVERIFY2(!download.err.contains(english ? russianSetUp : englishSetUp), qPrintable(download.err));

        // A history that is a folder: the history's own message.
        const Run history = RunCli(dir, locale, {"history", "list", "--db", QStringLiteral("sqlite:") + dir.path()});
        QCOMPARE(history.exitCode, 5);
        const QString expected =
            english ? QStringLiteral("does not open: it is not a file") : QStringLiteral("не открывается: это не файл");
        QVERIFY2(history.err.contains(expected), qPrintable(history.err));
    }
};

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "test_cli_language.moc"
