// gasarchive-cli decode: a saved archive (a 65,536-byte image, or the archive lines a
// download writes) to the results table, decoded line by line exactly as the window's
// decoding pass does.
#include "cli/Commands.h"

#include "decode/ArchiveRecord.h"
#include "decode/LineDecoder.h"
#include "tablefile/TableFile.h"

#include <QFile>
#include <QString>
#include <cstdio>

namespace {

constexpr qsizetype kImageSize = 65536;
constexpr qsizetype kRecordSize = 8;

const char* const kDecodeUsage =
    "Usage: gasarchive-cli decode ARCHIVE [--out FILE]\n"
    "  ARCHIVE   a 65,536-byte archive image, or a text file of archive lines\n"
    "            (16 hexadecimal digits a line, \"System info\" last)\n"
    "  --out     write the table to FILE (.tx1, .csv or .xlsx by its ending)\n"
    "            instead of standard output\n";

void PrintError(const QString& message)
{
    std::fprintf(stderr, "gasarchive-cli decode: %s\n", message.toLocal8Bit().constData());
}

// The lines a complete download gives for an image: every record but the last as an
// archive line, then the closing line where the last record (0xFFF8..0xFFFF) would be.
QStringList LinesOfImage(const QByteArray& image)
{
    QStringList lines;
    const qsizetype records = image.size() / kRecordSize;
    lines.reserve(records);
    for (qsizetype r = 0; r + 1 < records; ++r)
        lines.append(QString::fromLatin1(image.mid(r * kRecordSize, kRecordSize).toHex().toUpper()));
    lines.append(QString::fromUtf16(kSystemInfoLine));
    return lines;
}

// One archive line a text line; LF or CR LF line ends. A final line end does not
// start another (empty) line, so the closing line stays the last one.
QStringList LinesOfText(const QByteArray& text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        qsizetype stop = end;
        if (stop > start && text.at(stop - 1) == '\r')
            --stop;
        lines.append(QString::fromUtf8(text.constData() + start, stop - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

int cli::RunDecode(const QStringList& args)
{
    QString archivePath;
    QString outPath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(kDecodeUsage, stdout);
            return Done;
        }
        if (arg == QLatin1String("--out")) {
            if (i + 1 >= args.size() || !outPath.isEmpty()) {
                std::fputs(kDecodeUsage, stderr);
                return Usage;
            }
            outPath = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--out="))) {
            outPath = arg.mid(6);
        } else if (arg.startsWith(QLatin1Char('-')) || !archivePath.isEmpty()) {
            std::fputs(kDecodeUsage, stderr);
            return Usage;
        } else {
            archivePath = arg;
        }
    }
    if (archivePath.isEmpty() || (args.contains(QLatin1String("--out")) && outPath.isEmpty())) {
        std::fputs(kDecodeUsage, stderr);
        return Usage;
    }

    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintError(QStringLiteral("cannot read %1: %2").arg(archivePath, file.errorString()));
        return BadFile;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        PrintError(QStringLiteral("cannot read %1: %2").arg(archivePath, file.errorString()));
        return BadFile;
    }
    file.close();

    const QStringList lines = bytes.size() == kImageSize ? LinesOfImage(bytes) : LinesOfText(bytes);

    TableRows rows;
    rows.reserve(std::size_t(lines.size()) + 1);
    rows.push_back({QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")});
    const QChar decimalPoint = SystemDecimalPoint();
    int exitCode = Done;
    // The last line closes the download and is never examined.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const LineKind kind = DecodeArchiveLine(lines.at(i), decimalPoint, rows.emplace_back());
        if (kind != LineKind::Row)
            rows.pop_back();
        if (kind == LineKind::NotRecord) {
            PrintError(QStringLiteral("%1: line %2 is not an archive record: \"%3\"; decoding stopped there")
                           .arg(archivePath)
                           .arg(i + 1)
                           .arg(lines.at(i).left(40)));
            exitCode = BadFile;
            break;
        }
    }

    // The rows before a bad line are written all the same: nothing decoded is lost.
    if (outPath.isEmpty()) {
        const QByteArray text = EncodeTx1(rows);
        if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size())
            || std::fflush(stdout) != 0) {
            PrintError(QStringLiteral("cannot write the table to standard output"));
            return BadFile;
        }
    } else {
        QString error;
        if (!WriteTableFile(outPath, rows, &error)) {
            PrintError(QStringLiteral("cannot write %1: %2").arg(outPath, error));
            return BadFile;
        }
    }
    return exitCode;
}
