#include "cli/TableOutput.h"

#include "tablefile/TableFile.h"

#include <cstdio>

void cli::PrintError(const QString& command, const QString& message)
{
    std::fprintf(stderr, "gasarchive-cli %s: %s\n", qPrintable(command), message.toLocal8Bit().constData());
}

bool cli::WriteTableOutput(const QString& command, const QString& outPath, const TableRows& rows)
{
    if (outPath.isEmpty()) {
        const QByteArray text = EncodeTableText(rows);
        if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size())
            || std::fflush(stdout) != 0) {
            PrintError(command, QStringLiteral("cannot write the table to standard output"));
            return false;
        }
        return true;
    }
    QString error;
    if (!WriteTableFile(outPath, rows, &error)) {
        PrintError(command, QStringLiteral("cannot write %1: %2").arg(outPath, error));
        return false;
    }
    return true;
}
