// gasarchive-cli convert IN OUT: a table from one file format to another, chosen by the
// names' endings (the format list, tablefile/TableFormats; any other ending is ".tx1").
#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/TableOutput.h"
#include "tablefile/TableFile.h"
#include "tablefile/TableFormats.h"

#include <QCoreApplication>

int cli::RunConvert(const QStringList& args)
{
    const QString command = QStringLiteral("convert");
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        PrintHelp(command);
        return Done;
    }
    if (args.size() != 2 || args[0].isEmpty() || args[1].isEmpty())
        return UsageError(command, QCoreApplication::translate("Cli", "нужны два имени файла: IN и OUT"));
    const QString& in = args[0];
    const QString& out = args[1];
    const tablefile::TableFormat& inFormat = tablefile::FormatOf(TableFileKindOf(in));
    if (!inFormat.readable) {
        // Decided from the arguments alone, before any file is touched.
        return UsageError(command,
                          QCoreApplication::translate("Cli",
                                                      "«%1» не читается: %2 только записываются; "
                                                      "переводите из файла %3")
                              .arg(in, QCoreApplication::translate("TableFile", inFormat.name),
                                   tablefile::FormatEndingList(tablefile::IsReadable, tablefile::ListWord::Or)));
    }

    // Row by row: memory stays that of a few rows however large the file.
    QString error;
    if (!ConvertTableFile(in, out, &error)) {
        PrintError(command, error);
        return BadFile;
    }
    return Done;
}
