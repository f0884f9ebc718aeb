// 100 downloads in a row against the simulator, each with one fault at a random request
// and half of them with a retry (fixed seed): every ending must be the one the table of
// endings gives for that fault, no damaged reply may become lines, the port must open
// again after it, and memory must not grow from download to download.
#include "common/RunGate.h"
#include "common/SyncChannel.h"
#include "link/PotokViewer.h"
#include "link/Protocol.h"
#include "link/QtSerialPort.h"
#include "link/potok.h"
#include "tests/support/SimProcess.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

namespace {

const QString kWrongLength = QStringLiteral("Прочитано неверное количество байт!");
const QString kCheckPort = QStringLiteral("Проверьте порт!");
constexpr int kDownloads = 100;
constexpr int kMaxSilent = 2;  // each costs the full 27.1 s read timeout

// Records what the download shows, on the test's own thread.
class Viewer : public PotokViewer {
public:
    QStringList lines, console;
    int processing = 0, resets = 0, decodings = 0;

    void AddArchiveLines(const QStringList& more) override { lines += more; }
    void AddConsoleLine(const QString& text) override { console << text; }
    void NotePurgeFailure() override {}
    void ShowReceived(const QString&) override {}
    void ShowProcessing() override { ++processing; }
    void ResetReadButton() override { ++resets; }
    void StartDecoding() override { ++decodings; }
};

// One download through potok on its own thread, this thread's event loop serving its
// synchronised calls, as the window's does.
bool Download(const QString& device, Viewer& viewer, int retries = 0, DownloadResult* result = nullptr)
{
    QObject context;
    auto channel = std::make_shared<SyncChannel>(&context);
    std::atomic<bool> running{true};
    auto opener = std::make_shared<QtPortOpener>(device, 9600);
    potok download(viewer, channel, RunGate(running, StopToken()), opener, retries);
    QEventLoop loop;
    QObject::connect(&download, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);  // a hang fails the check below
    download.start();
    loop.exec();
    const bool finished = download.isFinished();
    channel->Close();  // releases a hung download so the destructor can stop it
    download.wait();
    if (result)
        *result = download.Result();
    return finished;
}

QString Hex(const uint8_t* bytes)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), 8).toHex().toUpper());
}

// The lines a complete download gives for the data blocks as received.
QStringList LinesOf(const std::vector<QByteArray>& blocks, int count)
{
    QStringList lines;
    for (int b = 0; b < count; ++b) {
        for (int g = 0; g < 16; ++g) {
            if (b == wire::kPages * wire::kHalves - 1 && g == 15)
                lines << QStringLiteral("System info");
            else
                lines << Hex(reinterpret_cast<const uint8_t*>(blocks[size_t(b)].constData()) + g * 8);
        }
    }
    return lines;
}

long PeakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

}  // namespace

class TestDownloadEndurance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hundredFaultyDownloads()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        // An archive of random bytes (fixed seed): every line of it is known.
        std::mt19937 rng(20240607);
        std::vector<QByteArray> archive;
        QByteArray image;
        for (int b = 0; b < wire::kPages * wire::kHalves; ++b) {
            QByteArray block(wire::kBlockSize, Qt::Uninitialized);
            for (char& c : block)
                c = char(rng() & 0xFF);
            archive.push_back(block);
            image += block;
        }
        const QString archivePath = dir.filePath(QStringLiteral("archive.bin"));
        {
            QFile file(archivePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(image), image.size());
        }
        const QString link = dir.filePath(QStringLiteral("ttyGA"));

        const char* const kinds[] = {"short", "long", "pause", "garbage", "hangup", "silent"};
        int silent = 0;
        long peakAfter10 = 0;
        QMap<QString, int> tried;
        for (int i = 0; i < kDownloads; ++i) {
            QString kind = QString::fromLatin1(kinds[rng() % 6]);
            while (kind == QLatin1String("silent") && silent >= kMaxSilent)
                kind = QString::fromLatin1(kinds[rng() % 5]);
            silent += kind == QLatin1String("silent");
            const int at = int(rng() % (wire::kPages * wire::kHalves));
            const int retries = int(rng() % 2);
            const QString fault = QStringLiteral("%1@%2").arg(kind).arg(at);
            tried[kind + (retries ? QStringLiteral(" with a retry") : QString())]++;
            const QByteArray what =
                QStringLiteral("download %1, %2, %3 retries").arg(i).arg(fault).arg(retries).toUtf8();

            SimProcess sim;
            QString error;
            QVERIFY2(sim.StartWith({QStringLiteral("--archive"), archivePath, QStringLiteral("--link"), link,
                                    QStringLiteral("--fault"), fault},
                                   &error),
                     qPrintable(error));

            Viewer viewer;
            DownloadResult result = DownloadResult::Unfinished;
            QVERIFY2(Download(link, viewer, retries, &result), what.constData());

            // A damaged reply is asked again when a retry is allowed; silence and a lost
            // line never are. Noise in reply to the very first request is asked again
            // anyway: the framing is judged there.
            const bool damaged = kind != QLatin1String("silent") && kind != QLatin1String("hangup");
            const bool retried = damaged && (retries > 0 || (kind == QLatin1String("garbage") && at == 0));
            if (retried) {
                QVERIFY2(result == DownloadResult::Complete, what.constData());
                QVERIFY2(viewer.console.size() == (retries > 0 && !(kind == QLatin1String("garbage") && at == 0)),
                         what.constData());
                QVERIFY2(viewer.decodings == 1 && viewer.processing == 1 && viewer.resets == 0, what.constData());
                QVERIFY2(viewer.lines == LinesOf(archive, wire::kPages * wire::kHalves), what.constData());
            } else {
                // The wrong-length ending after the good blocks, and not a line of the bad one.
                QVERIFY2(result == DownloadResult::WrongLength, what.constData());
                QVERIFY2(viewer.console.mid(0, 2) == (QStringList{kWrongLength, kCheckPort}), what.constData());
                QVERIFY2(viewer.console.size() == 3
                             && viewer.console[2].startsWith(
                                 QStringLiteral("Порт %1, 9600 бод, блок %2 ").arg(link).arg(at)),
                         qPrintable(viewer.console.join(u'|')));
                QVERIFY2(viewer.resets == 1 && viewer.decodings == 0 && viewer.processing == 0, what.constData());
                QVERIFY2(viewer.lines == LinesOf(archive, at), what.constData());
            }

            // The download let the port go: it opens again at once.
            if (kind == QLatin1String("hangup")) {
                // The simulator comes back on a fresh terminal behind the same link; a
                // download from it runs to the end.
                QVERIFY2(!sim.NextPath(10000).isEmpty(), what.constData());
                Viewer again;
                QVERIFY2(Download(link, again), what.constData());
                QVERIFY2(again.decodings == 1 && again.console.isEmpty(), what.constData());
                QVERIFY2(again.lines == LinesOf(archive, wire::kPages * wire::kHalves), what.constData());
            } else {
                OpenResult reopened = QtSerialPort::OpenDevice(link, 9600);
                QVERIFY2(reopened.port, what.constData());
                reopened.port->Close();
            }
            sim.Stop();

            if (i == 9)
                peakAfter10 = PeakRssKb();
        }
        const long peakAfter100 = PeakRssKb();
        qInfo("faults tried: %s", qPrintable([&] {
                  QStringList parts;
                  for (auto it = tried.cbegin(); it != tried.cend(); ++it)
                      parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
                  return parts.join(QStringLiteral(", "));
              }()));
        qInfo("peak RSS after 10 downloads: %ld kB, after 100: %ld kB", peakAfter10, peakAfter100);
        QVERIFY(peakAfter10 > 0);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // A sanitizer keeps freed memory in quarantine and its own shadow grows: the
        // plain build is the one that measures growth.
        qInfo("memory growth not judged under a sanitizer");
#else
        QVERIFY2(peakAfter100 <= peakAfter10 + 5 * 1024, "memory grows from download to download");
#endif
    }
};

QTEST_GUILESS_MAIN(TestDownloadEndurance)
#include "test_download_endurance.moc"
