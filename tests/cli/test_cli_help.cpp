// gasarchive-cli's help, run as a process: every command answers --help with its usage,
// each of its options, the exit codes it can give and an example; the help and a usage
// error speak Russian by default and English when the locale or settings.ini ask for it.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the built gasarchive-cli as a child process and compares its exit code, standard output and
// standard error with what a case expects. The _data slots supply commands or languages. Cli()
// turns a case into a prepared environment and settings file, starts the program and hands back a
// Run, on which the test slots do their checks. All runs share one settings.ini in dir_, rewritten
// before each start, so they must follow one another and not overlap. GA_BIN_DIR has to name the
// folder of the program.
struct Run {
    // Stays -1 when the settings can't be written or the program doesn't start, crashes or runs
    // out of time. No case expects -1, so such a run fails at the first comparison of exit codes.
    int exitCode = -1;
    QString out;
    QString err;
};

// One letter is enough, so a Russian text may still hold option names and file names in Latin
// letters, while an English one must have no Cyrillic at all. An empty text counts as having none.
bool HasCyrillic(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

}  // namespace

// Qt Test runs initTestCase() first, then each test slot once for each row of the _data slot named
// after it.
class TestCliHelp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void commandHelp_data();
    void commandHelp();
    void programHelp_data();
    void programHelp();
    void usageError_data();
    void usageError();

private:
    // The language comes only from what a case sets: the locale variables of the test's
    // own environment are taken away, and settings.ini is one of the test's.
    Run Cli(const QStringList& args, const QStringList& env, const QByteArray& settings = QByteArray());
    static void AddLanguages();

    // Lives as long as the test object and is removed with it.
    QTemporaryDir dir_;
};

// A failure here makes Qt Test skip the other slots, which would have nowhere to write
// settings.ini.
void TestCliHelp::initTestCase() { QVERIFY(dir_.isValid()); }

// Returns a value, so it can't use QVERIFY, which returns from a void function. Trouble is told to
// the caller by the -1 of an untouched Run.
Run TestCliHelp::Cli(const QStringList& args, const QStringList& env, const QByteArray& settings)
{
    const QString ini = dir_.filePath(QStringLiteral("settings.ini"));
    QFile file(ini);
    // WriteOnly truncates, so the settings of the previous run don't leak into this one. With the
    // default argument the file exists but is empty: 0 bytes written equal a size of 0.
    if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size())
        return {};
    // Flushes the buffer; without it the child could find the file still empty.
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Must come before the case's own pairs go in, or a LANG set by the case would be taken away
    // too.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("GASARCHIVE_SETTINGS"), ini);
    // Splits at the first equals sign and leaves later ones in the value: "LANG=ru_RU.UTF-8" sets
    // LANG to "ru_RU.UTF-8".
    for (const QString& pair : env)
        environment.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"), args);
    Run run;
    // False both when the program fails to start and when 30 seconds pass; a process still running
    // is killed by QProcess's destructor. The exit code has a meaning only after a normal exit,
    // hence the second test.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    // Read as UTF-8 whatever the locale of the case: under LC_ALL=C the Russian text must arrive
    // in UTF-8 as well.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The options may appear in any order in the help, and operands such as ARCHIVE or IN are listed
// among them. The exit codes must be complete and in the order printed, because commandHelp()
// compares the whole list.
void TestCliHelp::commandHelp_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("exitCodes");
    const QStringList filters{"--substance", "--from", "--to"};
    QTest::newRow("download") << QStringList{"download"}
                              << QStringList{"--port", "--baud", "--retries",    "--dtr", "--rts",        "--trace",
                                             "--out",  "--raw",  "--instrument", "--db",  "--no-history", "--help"}
                              << QList<int>{0, 2, 3, 4, 5, 130};
    QTest::newRow("decode") << QStringList{"decode"} << QStringList{"ARCHIVE", "--out", "--help"}
                            << QList<int>{0, 2, 5};
    QTest::newRow("convert") << QStringList{"convert"} << QStringList{"IN", "OUT", "--help"} << QList<int>{0, 2, 5};
    QTest::newRow("ports") << QStringList{"ports"} << QStringList{"--all", "--help"} << QList<int>{0, 2};
    QTest::newRow("stats") << QStringList{"stats"}
                           << QStringList{"IN", "--json", "--history", "--instrument", "--db", "--help"} + filters
                           << QList<int>{0, 2, 5};
    QTest::newRow("episodes") << QStringList{"episodes"} << QStringList{"IN", "--json", "--help"} + filters
                              << QList<int>{0, 2, 5};
    QTest::newRow("report") << QStringList{"report"}
                            << QStringList{"IN", "--out", "--operator", "--location", "--task", "--help"} + filters
                            << QList<int>{0, 2, 5};
    // The parent command's help has to name its subcommands and their options too; each subcommand
    // then has a row for its own help.
    QTest::newRow("history") << QStringList{"history"}
                             << QStringList{"import", "list", "export", "--instrument", "--out", "--db", "--help"}
            + filters << QList<int>{0, 2, 5};
    QTest::newRow("history import") << QStringList{"history", "import"}
                                    << QStringList{"FILE", "--instrument", "--db", "--help"} << QList<int>{0, 2, 5};
    QTest::newRow("history list") << QStringList{"history", "list"} << QStringList{"--db", "--help"}
                                  << QList<int>{0, 2, 5};
    QTest::newRow("history export") << QStringList{"history", "export"}
                                    << QStringList{"--instrument", "--out", "--db", "--help"} + filters
                                    << QList<int>{0, 2, 5};
}

// Starts the program three times per language (--help, -h and help COMMAND), so six times for a
// row.
void TestCliHelp::commandHelp()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, exitCodes);
    const QString name = command.join(u' ');
    // Just one case per language here: the default, Russian, and English by LANGUAGE. Which source
    // of the language wins is tested by the rows of AddLanguages().
    const struct {
        QStringList env;
        bool english;
    } languages[] = {{{QStringLiteral("LC_ALL=C")}, false}, {{QStringLiteral("LANGUAGE=en")}, true}};
    for (const auto& language : languages) {
        const Run run = Cli(command + QStringList{QStringLiteral("--help")}, language.env);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        // The usage first, for this command.
        QVERIFY2(run.out.section(u'\n', 0, 0).contains(QStringLiteral(" gasarchive-cli ") + name + u' '),
                 qPrintable(run.out));
        // The lookarounds demand a whole word: "--to" is not found in "--tool", nor "IN" in "MIN".
        for (const QString& option : options)
            QVERIFY2(QRegularExpression(QStringLiteral("(?<![\\w-])") + QRegularExpression::escape(option)
                                        + QStringLiteral("(?![\\w-])"))
                         .match(run.out)
                         .hasMatch(),
                     qPrintable(option + QStringLiteral(" not in:\n") + run.out));
        // Each exit code on a line of its own, with its meaning.
        for (const int code : exitCodes)
            QVERIFY2(QRegularExpression(QStringLiteral("(?m)^  %1 +\\S").arg(code)).match(run.out).hasMatch(),
                     qPrintable(QString::number(code) + QStringLiteral(" not in:\n") + run.out));
        // Collects the codes the help really lists, to catch one too many: with 0, 2, 5 expected,
        // a help listing 0, 2, 3, 5 passes the loop above but fails the comparison below.
        static const QRegularExpression codeLine(QStringLiteral("(?m)^  (\\d+) +\\S"));
        QList<int> listed;
        for (auto it = codeLine.globalMatch(run.out); it.hasNext();)
            listed << it.next().captured(1).toInt();
        QCOMPARE(listed, exitCodes);
        // An example to copy.
        const QRegularExpression example(QStringLiteral("(?m)^\\s*gasarchive-cli ") + QRegularExpression::escape(name)
                                         + QStringLiteral(" \\S"));
        // The English usage line can't pass for the example, since "Usage: " stands before the
        // program's name there.
        QVERIFY2(example.match(run.out).hasMatch(), qPrintable(run.out));
        QCOMPARE(HasCyrillic(run.out), !language.english);
        if (language.english)
            QVERIFY2(run.out.startsWith(QStringLiteral("Usage: gasarchive-cli ") + name), qPrintable(run.out));
        // -h is --help, and so is "help COMMAND".
        QCOMPARE(Cli(command + QStringList{QStringLiteral("-h")}, language.env).out, run.out);
        // Comparing the output alone is enough: a run that failed to finish gives an empty text,
        // and run.out is known by now not to be empty.
        QCOMPARE(Cli(QStringList{QStringLiteral("help")} + command, language.env).out, run.out);
    }
}

// Fills the table of whichever _data slot calls it, so that help and usage errors are held to the
// same choice of language: settings.ini first, then the locale, then Russian.
void TestCliHelp::AddLanguages()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("english");
    QTest::newRow("C") << QStringList{"LC_ALL=C"} << QByteArray() << false;
    QTest::newRow("ru_RU") << QStringList{"LANG=ru_RU.UTF-8"} << QByteArray() << false;
    // LANGUAGE counts even beside LC_ALL=C, where gettext would ignore it.
    QTest::newRow("LANGUAGE=en") << QStringList{"LANGUAGE=en", "LC_ALL=C"} << QByteArray() << true;
    QTest::newRow("LANG=en_GB") << QStringList{"LANG=en_GB.UTF-8"} << QByteArray() << true;
    QTest::newRow("settings.ini en over ru")
        << QStringList{"LANG=ru_RU.UTF-8"} << QByteArray("[View]\r\nLanguage=en\r\n") << true;
    QTest::newRow("settings.ini ru over en")
        << QStringList{"LANGUAGE=en"} << QByteArray("[View]\r\nLanguage=ru\r\n") << false;
}

void TestCliHelp::programHelp_data() { AddLanguages(); }

void TestCliHelp::programHelp()
{
    QFETCH(QStringList, env);
    QFETCH(QByteArray, settings);
    QFETCH(bool, english);
    const Run run = Cli({QStringLiteral("--help")}, env, settings);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    // The line break and two blanks before the name tie it to the list of commands; a mention
    // inside a sentence doesn't count.
    for (const char* command : {"download", "decode", "convert", "ports", "stats", "episodes", "report", "history"})
        QVERIFY2(run.out.contains(QStringLiteral("\n  ") + QLatin1String(command) + u' '), command);
    QVERIFY(run.out.contains(QStringLiteral("gasarchive-cli COMMAND --help")));
    QCOMPARE(HasCyrillic(run.out), !english);
    QCOMPARE(run.out.startsWith(QStringLiteral("Usage: ")), english);
    // The version is the same in every language.
    const Run version = Cli({QStringLiteral("--version")}, env, settings);
    QCOMPARE(version.exitCode, 0);
    // GA_VERSION must be a string literal, as it is joined to its neighbours at compile time. The
    // comparison is exact, so nothing may follow the one line.
    QCOMPARE(version.out, QStringLiteral("gasarchive-cli " GA_VERSION "\n"));
    // "help" alone is --help; "help" of a command there is not is a usage error.
    QCOMPARE(Cli({QStringLiteral("help")}, env, settings).out, run.out);
    const Run unknown = Cli({QStringLiteral("help"), QStringLiteral("nosuch")}, env, settings);
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY(unknown.out.isEmpty());
    // The quotation marks follow the language too. Guillemets lie outside the range HasCyrillic()
    // looks at.
    QVERIFY2(unknown.err.contains(english ? QStringLiteral("'nosuch'") : QStringLiteral("«nosuch»")),
             qPrintable(unknown.err));
}

void TestCliHelp::usageError_data() { AddLanguages(); }

// The test creates no a.tx1, so the unknown option has to be reported ahead of any trouble with
// the file.
void TestCliHelp::usageError()
{
    QFETCH(QStringList, env);
    QFETCH(QByteArray, settings);
    QFETCH(bool, english);
    const Run run = Cli({QStringLiteral("stats"), QStringLiteral("a.tx1"), QStringLiteral("--fast")}, env, settings);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // The reason, the command's short usage and where the rest is; not the whole help.
    const QString expected = english ? QStringLiteral("gasarchive-cli stats: unknown option --fast\n"
                                                      "Usage: gasarchive-cli stats IN ")
                                     : QStringLiteral("gasarchive-cli stats: неизвестный параметр --fast\n"
                                                      "Использование: gasarchive-cli stats IN ");
    QVERIFY2(run.err.startsWith(expected), qPrintable(run.err));
    // The words before the colon depend on the language, so just the common tail is compared.
    QVERIFY2(run.err.endsWith(QStringLiteral(": gasarchive-cli stats --help\n")), qPrintable(run.err));
    // The reason and the closing hint take a line each, which leaves at most three for the usage.
    QVERIFY2(run.err.count(u'\n') <= 5, qPrintable(run.err));
    QCOMPARE(HasCyrillic(run.err), !english);
}

QTEST_GUILESS_MAIN(TestCliHelp)
#include "test_cli_help.moc"
