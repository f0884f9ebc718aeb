// Table file speed: writing and reading a million-row ".tx1" and exporting a 100,000-row
// workbook, each beside a plain copy of the same bytes. Each step runs in a child process
// of its own, started from a lean parent, so that the peak memory a child reports is
// that of its step alone (Linux carries a parent's resident size into a child's peak).
#include "common/ArchiveFacts.h"
#include "tablefile/TableFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

TableRows DecodedRows(int count)
{
    const QString names[] = {QStringLiteral("ацетон"), QStringLiteral("пары ДТ"), QStringLiteral("метан"),
                             QStringLiteral("не определён"), QStringLiteral("бензин")};
    TableRows rows;
    rows.reserve(count + 1);
    rows.push_back(HeaderRow());
    const QDateTime start(QDate(2015, 2, 1), QTime(10, 20, 30), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        QString value = QStringLiteral("%1,%2").arg(i % 97).arg(i % 10);
        if (i % 13 == 0)
            value += QStringLiteral(" (Порог 1)");
        if (i % 101 == 0)
            value = QStringLiteral("Отказ");
        rows.push_back({start.addSecs(i * 30).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), value, names[i % 5]});
    }
    return rows;
}

// Processor time of this process: the machine may be shared, and the wall clock then
// also counts the time other programs hold the processors.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// One timed step in a child: prints "wall processor peak-MB rows".
template <typename Step>
int Timed(Step step)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds();
    QString error;
    const qsizetype rows = step(&error);
    if (rows < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%.6f %.6f %.1f %lld\n", timer.nsecsElapsed() / 1e9, CpuSeconds() - cpu, PeakMegabytes(),
                static_cast<long long>(rows));
    return 0;
}

int RunChild(const QString& mode, const QString& path)
{
    if (mode == QLatin1String("--write-tx1")) {
        const TableRows rows = DecodedRows(1000000);
        return Timed([&](QString* error) -> qsizetype {
            return WriteTableFileAs(path, TableFileKind::Tx1, rows, error) ? qsizetype(rows.size()) : -1;
        });
    }
    if (mode == QLatin1String("--read-tx1")) {
        return Timed([&](QString* error) -> qsizetype {
            TableRows rows;
            return ReadTableFileAs(path, TableFileKind::Tx1, rows, error) ? qsizetype(rows.size()) : -1;
        });
    }
    if (mode == QLatin1String("--export")) {
        const TableRows rows = DecodedRows(100000);
        return Timed([&](QString* error) -> qsizetype {
            return WriteTableFileAs(path, TableFileKind::Xlsx, rows, error) ? qsizetype(rows.size()) : -1;
        });
    }
    return 2;
}

struct Figures {
    double wall = -1, cpu = -1, peak = -1;
    QByteArray rows;
};

Figures RunStep(const char* mode, const QString& path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), path});
    if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    return {f.value(0).toDouble(), f.value(1).toDouble(), f.value(2).toDouble(), f.value(3)};
}

// The reference: the same bytes read into memory and written out again.
double PlainCopySeconds(const QString& from, const QString& to)
{
    QElapsedTimer timer;
    timer.start();
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return -1;
    out.write(in.readAll());
    out.close();
    return timer.nsecsElapsed() / 1e9;
}

void Print(const char* what, double figure, const char* unit, double goal, const QString& more)
{
    std::printf("%-38s %8.3f %-2s  goal <= %.3g %s  ratio %.2f  %s\n", what, figure, unit, goal, unit, figure / goal,
                qPrintable(more));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3)
        return RunChild(args[1], args[2]);

    QTemporaryDir dir;
    const QString tx1 = dir.filePath(QStringLiteral("million.tx1"));
    const QString book = dir.filePath(QStringLiteral("table.xlsx"));

    const Figures write = RunStep("--write-tx1", tx1);
    if (write.wall < 0)
        return 1;
    const double writeCopy = PlainCopySeconds(tx1, dir.filePath(QStringLiteral("copy1")));
    Print("write 1,000,000-row .tx1", write.wall, "s", 2,
          QStringLiteral("(processor %1 s; plain copy %2 s; %3 MB)")
              .arg(write.cpu, 0, 'f', 3)
              .arg(writeCopy, 0, 'f', 3)
              .arg(QFile(tx1).size() / 1e6, 0, 'f', 1));

    const Figures read = RunStep("--read-tx1", tx1);
    if (read.wall < 0)
        return 1;
    const double readCopy = PlainCopySeconds(tx1, dir.filePath(QStringLiteral("copy2")));
    // Open's goal: within twice the time of a plain copy of the file's bytes.
    Print("read 1,000,000-row .tx1", read.wall, "s", 2 * readCopy,
          QStringLiteral("(2 x a plain copy of its bytes; processor %1 s; %2 rows)")
              .arg(read.cpu, 0, 'f', 3)
              .arg(QString::fromLatin1(read.rows)));
    Print("read 1,000,000-row .tx1, peak memory", read.peak, "MB", 200, QStringLiteral("(whole reading process)"));

    const Figures exported = RunStep("--export", book);
    if (exported.wall < 0)
        return 1;
    const double bookCopy = PlainCopySeconds(book, dir.filePath(QStringLiteral("copy3")));
    Print("export 100,000-row workbook", exported.wall, "s", 2,
          QStringLiteral("(processor %1 s; plain copy %2 s; %3 MB)")
              .arg(exported.cpu, 0, 'f', 3)
              .arg(bookCopy, 0, 'f', 3)
              .arg(QFile(book).size() / 1e6, 0, 'f', 1));
    return 0;
}
