// Nothing half-written: a save (.tx1 and workbook) and a settings write killed with
// SIGKILL at a random moment (fixed seed) leave the old file or the new one, whole.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <random>

namespace {

constexpr int kKills = 20;

QString Writer() { return qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/../tests-bin/endurance_writer"); }

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A settings.ini with a few thousand keys, so each write of it takes a while.
QByteArray LargeSettings()
{
    QByteArray text = "[Port]\r\nAddr=COM1\r\nBaudRate=9600\r\n\r\n[COM-ports]\r\n";
    for (int i = 1; i <= 4000; ++i)
        text += "COM" + QByteArray::number(i) + "=COM" + QByteArray::number(i) + "\r\n";
    return text + "\r\n[type]\r\ntype=IGS\r\n";
}

bool RunWriter(const QString& mode, const QString& target, const QString& what)
{
    QProcess p;
    p.start(Writer(), {mode, target, what});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What the file holds, in a form to compare: the bytes, or for a workbook the digest of
// its cell values as openpyxl reads them (the workbook writer stamps the time of writing).
QByteArray Content(const QString& mode, const QString& path)
{
    if (mode != QLatin1String("xlsx"))
        return ReadAll(path);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("GA_SOURCE_DIR") + QStringLiteral("/tests/endurance/workbook_digest.py"), path});
    p.waitForFinished(120000);
    return p.readAllStandardOutput().trimmed();
}

}  // namespace

class TestHalfWritten : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWrite_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxDelayMs");
        QTest::newRow("tx1") << QStringLiteral("tx1") << QStringLiteral("table.tx1") << 1500;
        QTest::newRow("xlsx") << QStringLiteral("xlsx") << QStringLiteral("table.xlsx") << 2500;
        QTest::newRow("settings") << QStringLiteral("settings") << QStringLiteral("settings.ini") << 300;
    }

    void killedWrite()
    {
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QFETCH(int, maxDelayMs);
        QVERIFY2(QFile::exists(Writer()), qPrintable(Writer()));
        QTemporaryDir refs, work;
        QVERIFY(refs.isValid() && work.isValid());

        // The two versions the target may hold, written undisturbed.
        const QString target = work.filePath(name);
        const QString refA = refs.filePath(QStringLiteral("A-") + name);
        const QString refB = refs.filePath(QStringLiteral("B-") + name);
        if (mode == QLatin1String("settings")) {
            for (const QString& path : {refA, refB, target})
                QVERIFY(WriteAll(path, LargeSettings()));
        }
        QVERIFY(RunWriter(mode, refA, QStringLiteral("A")));
        QVERIFY(RunWriter(mode, refB, QStringLiteral("B")));
        QVERIFY(RunWriter(mode, target, QStringLiteral("A")));
        const QByteArray a = Content(mode, refA), b = Content(mode, refB);
        QVERIFY(!a.isEmpty() && !a.startsWith("ERROR") && a != b);
        QCOMPARE(Content(mode, target), a);

        std::mt19937 rng(1857);
        int sawA = 0, sawB = 0;
        for (int i = 0; i < kKills; ++i) {
            QProcess writer;
            writer.start(Writer(), {mode, target, QStringLiteral("loop")});
            QVERIFY(writer.waitForReadyRead(60000));
            QTest::qSleep(int(rng() % unsigned(maxDelayMs)));
            writer.kill();  // SIGKILL: no handler, no clean-up, mid-write or not
            QVERIFY(writer.waitForFinished(10000));

            const QByteArray now = Content(mode, target);
            const QByteArray what = QStringLiteral("kill %1: the target is neither version whole (%2)")
                                        .arg(i)
                                        .arg(QString::fromUtf8(now.left(80)))
                                        .toUtf8();
            QVERIFY2(now == a || now == b, what.constData());
            (now == a ? sawA : sawB)++;
        }
        // Temporary files a killed writer leaves behind are garbage, not the target.
        const QStringList left = QDir(work.path()).entryList(QDir::Files | QDir::Hidden);
        qInfo("%s: %d kills, old/new version found %d/%d times; files left in the folder: %lld", qPrintable(mode),
              kKills, sawA, sawB, qlonglong(left.size()));
        QVERIFY(left.contains(name));
    }
};

QTEST_GUILESS_MAIN(TestHalfWritten)
#include "test_half_written.moc"
