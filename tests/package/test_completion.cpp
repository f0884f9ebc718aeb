// The bash completion of gasarchive-cli, driven as bash drives it: the words of a
// command line are handed to the completion function, and what it offers is compared.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the completion offers for a command line whose last word is being completed.
QStringList Offers(const QString& workDir, const QStringList& words, QString* error)
{
    // bash splits the words at COMP_WORDBREAKS (a colon among them) before the function
    // sees them; the cases below are written already split.
    const QString script =
        QStringLiteral("source \"$1\"; shift\n"
                       "COMP_WORDS=(gasarchive-cli \"$@\"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
                       "_gasarchive_cli gasarchive-cli \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                       "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.setWorkingDirectory(workDir);
    // After -c and the script, bash takes the next argument as $0, the completion file as $1 and
    // the words from $2 on. The shift then leaves just the words in "$@". For help, h the array
    // has three entries, so COMP_CWORD is 2, the current word is h and the previous one help.
    // GA_SOURCE_DIR must name the source tree.
    bash.start(
        QStringLiteral("bash"),
        QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                    qEnvironmentVariable("GA_SOURCE_DIR") + QStringLiteral("/packaging/completion/gasarchive-cli")}
            + words);
    // This also covers a bash that could not be started, since waitForFinished then returns false.
    if (!bash.waitForFinished(20000) || bash.exitCode() != 0) {
        *error = QString::fromLocal8Bit(bash.readAllStandardError());
        return {};
    }
    // With no offers, printf still prints one blank line. Skipping empty parts turns that into an
    // empty list, which the rows expecting nothing rely on.
    QStringList offers = QString::fromLocal8Bit(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The order of the offers is not under test, so both sides are sorted before they are
    // compared.
    offers.sort();
    return offers;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// The COM names of the serial devices this machine has, by the fixed ranges.
QStringList ComNamesPresent()
{
    QStringList names;
    const struct {
        const char* prefix;
        // base is the COM number of device 0: ttyS0 is COM1, ttyUSB0 is COM33 and ttyACM0 is
        // COM65. With 32 devices of each kind the ranges meet without overlap, ttyS31 being COM32.
        int base;
    } kinds[] = {{"ttyS", 1}, {"ttyUSB", 33}, {"ttyACM", 65}};
    for (const auto& kind : kinds)
        for (int n = 0; n < 32; ++n)
            if (QFile::exists(QStringLiteral("/dev/%1%2").arg(QLatin1String(kind.prefix)).arg(n)))
                names << QStringLiteral("COM%1").arg(kind.base + n);
    return names;
}

// The USB adapters' stable names this machine has.
QStringList StableNamesPresent()
{
    QStringList names;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // The entries are links to devices, which QDir::System makes visible. If the folder does not
    // exist the list is empty, and the test then expects no offers.
    for (const QString& name : byId.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        names << byId.filePath(name);
    return names;
}

}  // namespace

class TestCompletion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void offers_data();
    void offers();

private:
    // Created with the test object and removed with it, so the files made in initTestCase serve
    // the rows of offers().
    QTemporaryDir dir_;
};

// Qt Test calls this once before the other slots. If a check fails here, they are not run.
void TestCompletion::initTestCase()
{
    QVERIFY(dir_.isValid());
    // One file of each kind an argument may take, a suffix in capitals, a folder.
    for (const char* name : {"a.tx1", "B.TX1", "c.csv", "d.xlsx", "e.pdf", "f.bin"}) {
        // Opening for writing creates the file, and it stays empty: the completion is tested on
        // names.
        QFile file(dir_.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
}

void TestCompletion::offers_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");
    // Folders belong in these lists because the wanted file may lie inside one. An .xlsx file is
    // offered as a table to write but not as an input to convert.
    const QStringList tables{"a.tx1", "B.TX1", "c.csv", "d.xlsx", "sub"};
    const QStringList inputTables{"a.tx1", "B.TX1", "c.csv", "sub"};
    const QStringList anyFile{"a.tx1", "B.TX1", "c.csv", "d.xlsx", "e.pdf", "f.bin", "sub"};

    // The single empty word stands for a cursor after a space. An empty list would instead make
    // the command name itself the word being completed.
    QTest::newRow("commands") << QStringList{""}
                              << QStringList{"download", "decode",   "convert", "ports", "history", "instrument",
                                             "stats",    "episodes", "report",  "help",  "--help",  "--version"};
    QTest::newRow("a command begun") << QStringList{"d"} << QStringList{"download", "decode"};
    QTest::newRow("--version") << QStringList{"--v"} << QStringList{"--version"};
    QTest::newRow("help: a command") << QStringList{"help", "h"} << QStringList{"history"};
    // After help the subcommands come without --help, which the history command itself does offer.
    QTest::newRow("help history: a subcommand")
        << QStringList{"help", "history", ""} << QStringList{"import", "list", "export", "check"};
    QTest::newRow("help: nothing more") << QStringList{"help", "report", ""} << QStringList{};
    QTest::newRow("download options") << QStringList{"download", "--"}
                                      << QStringList{"--port",       "--baud",  "--retries",    "--dtr",
                                                     "--rts",        "--trace", "--out",        "--raw",
                                                     "--instrument", "--db",    "--no-history", "--history-required",
                                                     "--help"};
    QTest::newRow("decode options") << QStringList{"decode", "--"} << QStringList{"--out", "--help"};
    QTest::newRow("ports options") << QStringList{"ports", "--"} << QStringList{"--all", "--help"};
    QTest::newRow("history subcommands") << QStringList{"history", ""}
                                         << QStringList{"import", "list", "export", "check", "--help"};
    QTest::newRow("history check options") << QStringList{"history", "check", "--"} << QStringList{"--db", "--help"};
    QTest::newRow("history export options")
        << QStringList{"history", "export", "--"}
        << QStringList{"--instrument", "--substance", "--from", "--to", "--out", "--db", "--help"};
    QTest::newRow("history list options") << QStringList{"history", "list", "--"} << QStringList{"--db", "--help"};
    QTest::newRow("instrument subcommands")
        << QStringList{"instrument", ""} << QStringList{"add", "set", "list", "show", "calibrate", "bump", "--help"};
    QTest::newRow("help instrument: a subcommand")
        << QStringList{"help", "instrument", ""} << QStringList{"add", "set", "list", "show", "calibrate", "bump"};
    // The instrument's name stands between the subcommand and the options and must not hide them.
    QTest::newRow("instrument bump options")
        << QStringList{"instrument", "bump", "ULO-1", "--"}
        << QStringList{"--date", "--gas", "--pass", "--fail", "--by", "--db", "--help"};
    // Free text gets no offers at all, not even the files in the working folder.
    QTest::newRow("instrument calibrate --by: free text")
        << QStringList{"instrument", "calibrate", "ULO-1", "--by", ""} << QStringList{};
    QTest::newRow("stats options") << QStringList{"stats", "x.tx1", "--"}
                                   << QStringList{"--substance", "--from", "--to", "--shift", "--json",
                                                  "--history",   "--instrument", "--db", "--help"};
    QTest::newRow("episodes options") << QStringList{"episodes", "--"}
                                      << QStringList{"--substance", "--from",       "--to", "--json",
                                                     "--history",   "--instrument", "--db", "--help"};
    QTest::newRow("report options") << QStringList{"report", "--"}
                                    << QStringList{"--out",      "--substance", "--from", "--to",  "--shift",
                                                   "--operator", "--location",  "--task", "--history",
                                                   "--instrument", "--db", "--help"};

    QTest::newRow("download --out: tables") << QStringList{"download", "--out", ""} << tables;
    QTest::newRow("history export --out: tables") << QStringList{"history", "export", "--out", ""} << tables;
    QTest::newRow("report --out: PDF") << QStringList{"report", "x.tx1", "--out", ""} << QStringList{"e.pdf", "sub"};
    QTest::newRow("download --raw: any file") << QStringList{"download", "--raw", ""} << anyFile;
    QTest::newRow("decode: any file") << QStringList{"decode", ""} << anyFile;
    // decode takes one input, so once it is given no further file is offered. history import,
    // below, goes on offering files after the first.
    QTest::newRow("decode: one input only") << QStringList{"decode", "f.bin", ""} << QStringList{};
    QTest::newRow("stats: any file") << QStringList{"stats", ""} << anyFile;
    QTest::newRow("history import: any file") << QStringList{"history", "import", "a.tx1", ""} << anyFile;
    QTest::newRow("convert IN: readable tables") << QStringList{"convert", ""} << inputTables;
    QTest::newRow("convert OUT: tables") << QStringList{"convert", "a.tx1", ""} << tables;
    QTest::newRow("convert: two names only") << QStringList{"convert", "a.tx1", "x.csv", ""} << QStringList{};
    // The suffix is matched without regard to case, but the typed B does not bring up names in
    // small letters.
    QTest::newRow("suffix in any case") << QStringList{"download", "--out", "B"} << QStringList{"B.TX1"};

    QTest::newRow("--baud") << QStringList{"download", "--baud", "11"} << QStringList{"115200"};
    QTest::newRow("--retries") << QStringList{"download", "--retries", ""} << QStringList{"0", "1", "2", "3", "5"};
    QTest::newRow("--dtr") << QStringList{"download", "--dtr", ""} << QStringList{"0", "1"};
    QTest::newRow("--rts") << QStringList{"download", "--rts", ""} << QStringList{"0", "1"};
    QTest::newRow("--trace: any file") << QStringList{"download", "--trace", ""} << anyFile;
    // The 1 is taken as the value of --dtr, and the option after it is still recognized.
    QTest::newRow("words after --dtr") << QStringList{"download", "--dtr", "1", "--out", ""} << tables;
    QTest::newRow("--instrument: free text") << QStringList{"download", "--instrument", ""} << QStringList{};
    QTest::newRow("--db scheme") << QStringList{"download", "--db", "sq"} << QStringList{"sqlite:"};
    // bash splits sqlite:c into three words at the colon. The function completes just the last
    // one, so the offer is c.csv without the sqlite: in front.
    QTest::newRow("--db sqlite:PATH") << QStringList{"history", "list", "--db", "sqlite", ":", "c"}
                                      << QStringList{"c.csv"};
    // The x after the colon still belongs to the --db value, so the words behind it are read as
    // usual.
    QTest::newRow("words after sqlite:PATH")
        << QStringList{"download", "--db", "sqlite", ":", "x", "--out", ""} << tables;
    // The expected names are collected from this machine while the rows are built; where there are
    // no such devices the list is empty.
    QTest::newRow("--port COM names") << QStringList{"download", "--port", "COM"} << ComNamesPresent();
    QTest::newRow("--port stable names") << QStringList{"download", "--port", "/dev/serial/by-id/"}
                                         << StableNamesPresent();
    // The offer keeps the typed ./ because it replaces the whole word.
    QTest::newRow("--port a path being typed") << QStringList{"download", "--port", "./s"} << QStringList{"./sub"};
}

void TestCompletion::offers()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    QString error;
    const QStringList got = Offers(dir_.path(), words, &error);
    // Checked before the offers, so that bash's own message is shown rather than a difference
    // between lists.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(got, Sorted(expected));
}

QTEST_GUILESS_MAIN(TestCompletion)
#include "test_completion.moc"
