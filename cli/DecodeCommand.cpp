// gasarchive-cli decode: a saved archive (a 65,536-byte image, or the archive lines a
// download writes) to the results table, decoded line by line exactly as the window's
// decoding pass does.
#include "cli/Commands.h"

#include "cli/TableOutput.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "decode/ArchiveLines.h"

#include <QFile>
#include <QString>
#include <cstdio>

namespace {

const char* const kDecodeUsage =
    "Usage: gasarchive-cli decode ARCHIVE [--out FILE]\n"
    "  ARCHIVE   a 65,536-byte archive image, or a text file of archive lines\n"
    "            (16 hexadecimal digits a line, \"System info\" last)\n"
    "  --out     write the table to FILE (.tx1, .csv or .xlsx by its ending)\n"
    "            instead of standard output\n";

void DecodeError(const QString& message) { cli::PrintError(QStringLiteral("decode"), message); }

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
        DecodeError(QStringLiteral("cannot read %1: %2").arg(archivePath, file.errorString()));
        return BadFile;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        DecodeError(QStringLiteral("cannot read %1: %2").arg(archivePath, file.errorString()));
        return BadFile;
    }
    file.close();

    const QStringList lines = bytes.size() == archive::kSize ? LinesOfImage(bytes) : LinesOfText(bytes);
    // The last line closes the download and is never examined.
    const DecodedLines decoded = DecodeLines(lines, true, SystemDecimalPoint());
    int exitCode = Done;
    if (decoded.notRecord >= 0) {
        DecodeError(QStringLiteral("%1: line %2 is not an archive record: \"%3\"; decoding stopped there")
                       .arg(archivePath)
                       .arg(decoded.notRecord + 1)
                       .arg(lines.at(decoded.notRecord).left(40)));
        exitCode = BadFile;
    }
    // The rows before a bad line are written all the same: nothing decoded is lost.
    if (!WriteTableOutput(QStringLiteral("decode"), outPath, decoded.rows))
        return BadFile;
    return exitCode;
}
