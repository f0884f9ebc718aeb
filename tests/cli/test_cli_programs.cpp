// The command line's two programs, as the dynamic loader sees them: gasarchive-cli is a
// console program and must not load Qt GUI (with its fonts, X and OpenGL libraries that
// doubled every start, a download's included); the report, which paints, is
// gasarchive-cli-report's, beside it.
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

class TestCliPrograms : public QObject {
    Q_OBJECT

    // The shared libraries a program loads at start, as ldd lists them.
    static QString Loaded(const QString& program)
    {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program});
        if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0)
            return QString();
        return QString::fromLocal8Bit(ldd.readAllStandardOutput());
    }

private Q_SLOTS:
    void consoleProgramLoadsNoGui()
    {
        const QString cli = qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli");
        const QString loaded = Loaded(cli);
        QVERIFY2(loaded.contains(QStringLiteral("libQt6Core")), qPrintable(loaded));
        QVERIFY2(!loaded.contains(QStringLiteral("libQt6Gui")), qPrintable(loaded));
        QVERIFY2(!loaded.contains(QStringLiteral("libQt6Widgets")), qPrintable(loaded));
    }

    void reportProgramPaints()
    {
        const QString report = qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli-report");
        QVERIFY2(QFileInfo(report).isExecutable(), qPrintable(report));
        const QString loaded = Loaded(report);
        QVERIFY2(loaded.contains(QStringLiteral("libQt6Gui")), qPrintable(loaded));
        QVERIFY2(!loaded.contains(QStringLiteral("libQt6Widgets")), qPrintable(loaded));
    }
};

QTEST_GUILESS_MAIN(TestCliPrograms)
#include "test_cli_programs.moc"
