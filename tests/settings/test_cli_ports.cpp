// gasarchive-cli ports: a table of the probe's findings that leaves settings.ini alone.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the gasarchive-cli program as a child process, once per row of listing_data, and compares
// its exit code and the first line of its standard output with the row. The program is found
// through GA_BIN_DIR, and GASARCHIVE_SETTINGS points it at a settings.ini in a folder made for
// that row. The same bytes must still be in that file after the run, whatever the options were.
class TestCliPorts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listing_data();
    void listing();
};

void TestCliPorts::listing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("ports") << QStringList{"ports"} << 0 << "NAME  DEVICE";
    QTest::newRow("all device nodes") << QStringList{"ports", "--all"} << 0 << "NAME  DEVICE";
    QTest::newRow("help") << QStringList{"ports", "--help"} << 0 << "Usage: gasarchive-cli ports";
    // The empty firstLine makes listing() ask for text on standard error instead of a header.
    QTest::newRow("unknown option") << QStringList{"ports", "--bogus"} << 2 << "";
}

void TestCliPorts::listing()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray before = "[COM-ports]\r\nCOM77=77\r\n\r\n[Port]\r\nAddr=COM77\r\n";
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    QProcess cli;
    // setProcessEnvironment replaces the whole environment, so the two settings are added to a
    // copy of the current one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GASARCHIVE_SETTINGS"), ini);
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));  // the English headers are compared
    cli.setProcessEnvironment(env);
    cli.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"), args);
    QVERIFY2(cli.waitForFinished(30000), qPrintable(cli.errorString()));
    // The exit code means nothing after a crash, so that is ruled out first.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), exitCode);
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!firstLine.isEmpty())
        QVERIFY2(lines.first().startsWith(firstLine), qPrintable(lines.first()));
    else
        QVERIFY(!cli.readAllStandardError().isEmpty());
    // "header\nrow\n" splits into three strings, the last one empty, and mid(1, 3 - 2) keeps just
    // the row. With no ports the length is 0.
    if (firstLine.startsWith(QLatin1String("NAME"))) {
        QVERIFY(lines.first().contains(QLatin1String("OPENS")));
        // Every row names whether the port opens.
        for (const QString& line : lines.mid(1, lines.size() - 2))
            QVERIFY2(line.contains(QLatin1String(" yes")) || line.contains(QLatin1String(" no: ")), qPrintable(line));
    }
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_GUILESS_MAIN(TestCliPorts)
#include "test_cli_ports.moc"
