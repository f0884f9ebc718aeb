// 100 downloads in a row against the simulator, each with one fault at a random request
// (fixed seed): every ending must be the one the table of endings gives for that fault,
// the port must open again after it, and memory must not grow from download to download.
#include "tests/support/SimProcess.h"

#include "common/RunGate.h"
#include "common/SyncChannel.h"
#include "link/PotokViewer.h"
#include "link/Protocol.h"
#include "link/QtSerialPort.h"
#include "link/potok.h"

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
bool Download(const QString& device, Viewer& viewer)
{
    QObject context;
    auto channel = std::make_shared<SyncChannel>(&context);
    std::atomic<bool> running{true};
    auto opener = std::make_shared<QtPortOpener>(device, 9600);
    potok download(viewer, channel, RunGate(running, StopToken()), opener);
    QEventLoop loop;
    QObject::connect(&download, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);  // a hang fails the check below
    download.start();
    loop.exec();
    const bool finished = download.isFinished();
    channel->Close();  // releases a hung download so the destructor can stop it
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
            const QString fault = QStringLiteral("%1@%2").arg(kind).arg(at);
            tried[kind]++;
            const QByteArray what = QStringLiteral("download %1, %2").arg(i).arg(fault).toUtf8();

            SimProcess sim;
            QString error;
            QVERIFY2(sim.StartWith({QStringLiteral("--archive"), archivePath, QStringLiteral("--link"), link,
                                   QStringLiteral("--fault"), fault},
                                  &error),
                     qPrintable(error));

            Viewer viewer;
            QVERIFY2(Download(link, viewer), what.constData());

            // What the wire delivered: the archive, but for the faulty reply.
            std::vector<QByteArray> received = archive;
            bool complete = false;
            if (kind == QLatin1String("garbage")) {
                // 133 random bytes are taken as a reply of the right length.
                std::mt19937 simRng(7);  // the simulator's own generator and seed
                QByteArray reply;
                for (int k = 0; k < wire::kReplySize; ++k)
                    reply += char(uint8_t(simRng()));
                received[size_t(at)] = reply.mid(wire::kReplyDataOffset, wire::kBlockSize);
                complete = true;
            } else if (kind == QLatin1String("long")) {
                // The surplus byte stays queued and leads every later read: each later
                // reply read is one byte late, its data starting at the byte count (0x80).
                for (int b = at + 1; b < int(received.size()); ++b)
                    received[size_t(b)] = char(0x80) + archive[size_t(b)].left(wire::kBlockSize - 1);
                complete = true;
            }

            if (complete) {
                QVERIFY2(viewer.console.isEmpty(), what.constData());
                QVERIFY2(viewer.decodings == 1 && viewer.processing == 1 && viewer.resets == 0, what.constData());
                QCOMPARE(viewer.lines.size(), 8192);
                QVERIFY2(viewer.lines == LinesOf(received, wire::kPages * wire::kHalves), what.constData());
            } else {
                // Short, paused, hung-up or silent: the wrong-length ending after the good blocks.
                QVERIFY2(viewer.console == (QStringList{kWrongLength, kCheckPort}), what.constData());
                QVERIFY2(viewer.resets == 1 && viewer.decodings == 0 && viewer.processing == 0, what.constData());
                QVERIFY2(viewer.lines == LinesOf(received, at), what.constData());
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
