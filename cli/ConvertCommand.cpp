// gasarchive-cli convert IN OUT: a table from one file format to another, chosen by the
// names' endings (.tx1, .csv, .xlsx/.xls; any other ending is ".tx1").
#include "cli/Commands.h"
#include "tablefile/TableFile.h"

#include <cstdio>

namespace {

const char* const kConvertUsage =
    "Usage: gasarchive-cli convert IN OUT\n"
    "Converts a table between .tx1, .csv and .xlsx by the names' endings.\n"
    "IN may be .tx1 or .csv (a workbook is written, not read); any other ending is .tx1.\n";

}  // namespace

int cli::RunConvert(const QStringList& args)
{
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        std::fputs(kConvertUsage, stdout);
        return Done;
    }
    if (args.size() != 2 || args[0].isEmpty() || args[1].isEmpty()) {
        std::fputs(kConvertUsage, stderr);
        return Usage;
    }
    const QString& in = args[0];
    const QString& out = args[1];
    if (TableFileKindOf(in) == TableFileKind::Xlsx) {
        // Decided from the arguments alone, before any file is touched.
        std::fprintf(stderr,
                     "gasarchive-cli: cannot read \"%s\": workbooks are written, not read; "
                     "convert from a .tx1 or .csv file.\n",
                     qPrintable(in));
        return Usage;
    }

    // Row by row: memory stays that of a few rows however large the file.
    QString error;
    if (!ConvertTableFile(in, out, &error)) {
        std::fprintf(stderr, "gasarchive-cli: %s\n", qPrintable(error));
        return BadFile;
    }
    return Done;
}
