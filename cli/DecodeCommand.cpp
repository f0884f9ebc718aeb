// gasarchive-cli decode: a saved archive (a 65,536-byte image, or the archive lines a
// download writes) to the results table, decoded line by line exactly as the window's
// decoding pass does.
#include "cli/Commands.h"
#include "cli/TableOutput.h"
#include "tablefile/InputTable.h"

#include <QString>

#include <cstdio>

namespace {

const char* const kDecodeUsage = "Usage: gasarchive-cli decode ARCHIVE [--out FILE]\n"
                                 "  ARCHIVE   a 65,536-byte archive image, or a text file of archive lines\n"
                                 "            (16 hexadecimal digits a line; a last line \"System info\" closes it)\n"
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

    InputTable table;
    QString error;
    bool stoppedEarly = false;
    if (!ReadArchiveInput(archivePath, &table, &error, &stoppedEarly)) {
        DecodeError(error);
        return BadFile;
    }
    if (stoppedEarly)
        DecodeError(error);
    // The rows before a bad line are written all the same: nothing decoded is lost.
    if (!WriteTableOutput(QStringLiteral("decode"), outPath, table.rows))
        return BadFile;
    return stoppedEarly ? BadFile : Done;
}
