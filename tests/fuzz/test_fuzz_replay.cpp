// Replays every seed and every input a fuzzer once broke through the very target body
// that ran it (fuzz/*Fuzz.cpp), in the plain build. A target body aborts on a broken
// invariant, so a failing input ends this test with the file's name as the data tag.
#include "FuzzTargets.h"
#include "tablefile/TableFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using Body = int (*)(const uint8_t*, size_t);

struct Target {
    const char* name;
    Body body;
};

const Target kTargets[] = {
    {"archive_line", fuzz::ArchiveLineOneInput},
    {"tx1", fuzz::Tx1OneInput},
    {"settings", fuzz::SettingsOneInput},
    {"download", fuzz::DownloadOneInput},
};

QString FuzzDir() { return qEnvironmentVariable("GA_SOURCE_DIR") + QStringLiteral("/tests/fuzz"); }

}  // namespace

class TestFuzzReplay : public QObject {
    Q_OBJECT

private:
    // One row per file of <folder>/<target>/.
    static void AddRows(const QString& folder)
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        for (int t = 0; t < int(std::size(kTargets)); ++t) {
            const QDir dir(folder + QLatin1Char('/') + QString::fromLatin1(kTargets[t].name));
            for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
                const QByteArray tag = QByteArray(kTargets[t].name) + '/' + file.toUtf8();
                QTest::newRow(tag.constData()) << t << dir.filePath(file);
            }
        }
    }

    static void Replay()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        QCOMPARE(kTargets[target].body(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDir(FuzzDir()).exists(), "GA_SOURCE_DIR must name the source tree");
        fuzz::EnsureApplication();
    }

    // The seed corpora: the ordinary inputs every target must pass.
    void seeds_data() { AddRows(FuzzDir()); }
    void seeds() { Replay(); }

    // The .tx1 findings as tables: Save then Open must give back every cell.
    void saveThenOpen_data()
    {
        QTest::addColumn<QString>("firstCell");
        QTest::addColumn<QString>("readBack");
        // Windows-1251 bytes of "п»ї" are EF BB BF: saved without a mark, the file begins
        // like a UTF-8 mark and reopens as UTF-8, "x" and a replacement character.
        QTest::newRow("cp1251 text starting like a UTF-8 mark") << QStringLiteral("п»їxя") << QStringLiteral("п»їxя");
        // "яю" is FF FE, a UTF-16 mark: already written as UTF-8 with a mark (passes).
        QTest::newRow("cp1251 text starting like a UTF-16 mark") << QStringLiteral("яюx") << QStringLiteral("яюx");
        // U+FEFF first: written after the mark, then dropped with it on reading.
        QTest::newRow("zero-width no-break space first") << QStringLiteral("\uFEFFx") << QStringLiteral("\uFEFFx");
        // An unpaired surrogate (from a malformed UTF-16 file) has no UTF-8 form: it is
        // saved as the replacement character, never as a silent '?'.
        QTest::newRow("unpaired surrogate")
            << QString(QChar(0xDC00)) + QStringLiteral("x") << QStringLiteral("\uFFFDx");
    }
    void saveThenOpen()
    {
        QFETCH(QString, firstCell);
        QFETCH(QString, readBack);
        const TableRows rows{{firstCell, QStringLiteral("1,5"), QStringLiteral("этанол")}};
        const TableRows reread = DecodeTx1(EncodeTx1(rows));
        QCOMPARE(reread.size(), rows.size());
        QCOMPARE(reread.front()[0], readBack);
    }

    // What the fuzzers found: each file here once crashed, hung or broke an invariant.
    void findings_data() { AddRows(FuzzDir() + QStringLiteral("/crashes")); }
    void findings() { Replay(); }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "test_fuzz_replay.moc"
