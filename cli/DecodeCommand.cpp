// gasarchive-cli decode: a saved archive (a 65,536-byte image, or the archive lines a
// download writes) to the results table, decoded line by line exactly as the window's
// decoding pass does.
#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/TableOutput.h"
#include "tablefile/InputTable.h"

#include <QCoreApplication>
#include <QString>

namespace {

const QString kCommand = QStringLiteral("decode");

void DecodeError(const QString& message) { cli::PrintError(kCommand, message); }

}  // namespace

int cli::RunDecode(const QStringList& args)
{
    QString archivePath;
    QString outPath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            PrintHelp(kCommand);
            return Done;
        }
        if (arg == QLatin1String("--out")) {
            if (i + 1 >= args.size())
                return UsageError(kCommand, QCoreApplication::translate("Cli", "после %1 нужно значение").arg(arg));
            if (!outPath.isEmpty())
                return UsageError(kCommand, QCoreApplication::translate("Cli", "%1 указан дважды").arg(arg));
            outPath = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--out="))) {
            outPath = arg.mid(6);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return UsageError(kCommand, QCoreApplication::translate("Cli", "неизвестный параметр %1").arg(arg));
        } else if (!archivePath.isEmpty()) {
            return UsageError(kCommand, QCoreApplication::translate("Cli", "лишний аргумент %1").arg(arg));
        } else {
            archivePath = arg;
        }
    }
    if (archivePath.isEmpty())
        return UsageError(kCommand, QCoreApplication::translate("Cli", "не указан архив"));
    if (args.contains(QLatin1String("--out")) && outPath.isEmpty())
        return UsageError(kCommand,
                          QCoreApplication::translate("Cli", "после %1 нужно значение").arg(QStringLiteral("--out")));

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
    if (!WriteTableOutput(kCommand, outPath, table.rows))
        return BadFile;
    return stoppedEarly ? BadFile : Done;
}
