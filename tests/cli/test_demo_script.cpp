// ./scripts/run.sh as a newcomer meets it, headless: the demo downloads from the
// simulator, prints its summary, and leaves nothing in the home folder (no settings,
// no history of a made-up instrument mixed into the user's) nor in the temporary folder.
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Every file and folder under DIR, hidden ones included.
QStringList Entries(const QString& dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    return entries;
}
}  // namespace

class TestDemoScript : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headlessDemoTouchesNothingOfTheUsers()
    {
        QTemporaryDir home, temp;
        QVERIFY(home.isValid() && temp.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A user's session: the data and configuration folders are the home's defaults.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR", "GASARCHIVE_SETTINGS", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        // The programs of this build, as they are (no install, no build).
        env.insert(QStringLiteral("GA_BIN_DIR"), qEnvironmentVariable("GA_BIN_DIR"));

        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(home.path());
        run.start(QStringLiteral("bash"), {qEnvironmentVariable("GA_SOURCE_DIR") + QStringLiteral("/scripts/run.sh")});
        QVERIFY(run.waitForFinished(240000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        const QString err = QString::fromUtf8(run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(out + err));
        const QRegularExpressionMatch records = QRegularExpression(QStringLiteral("Records: (\\d+)")).match(out);
        QVERIFY2(records.hasMatch() && records.captured(1).toInt() > 0, qPrintable(out + err));
        // The download went into the demo's own history, in its own folder.
        QVERIFY2(err.contains(temp.path()), qPrintable(err));

        QVERIFY2(Entries(home.path()).isEmpty(), qPrintable(Entries(home.path()).join(u'\n')));
        // The demo's own folder (settings.ini, history, table) is gone too.
        QVERIFY2(Entries(temp.path()).isEmpty(), qPrintable(Entries(temp.path()).join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestDemoScript)
#include "test_demo_script.moc"
