/*
 * Sends a command's messages and results to the console, or its table to a file. WriteTableOutput
 * reports its own failures through PrintError, so a caller only has to act on false.
 */
#include "cli/TableOutput.h"

#include "tablefile/TableFile.h"

#include <QCoreApplication>

#include <cstdio>

void cli::PrintError(const QString& command, const QString& message)
{
    std::fprintf(stderr, "gasarchive-cli %s: %s\n", qPrintable(command), message.toLocal8Bit().constData());
}

void cli::PrintText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

bool cli::WriteTableOutput(const QString& command, const QString& outPath, const TableRows& rows,
                           const QStringList* labels)
{
    if (outPath.isEmpty()) {
        const QByteArray text = EncodeTableText(rows, labels);
        // The flush is part of the check: fwrite may only fill stdio's buffer, and a full disk can
        // first show at fflush.
        if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size())
            || std::fflush(stdout) != 0) {
            PrintError(command, QCoreApplication::translate("Cli", "таблица не выводится на стандартный вывод"));
            return false;
        }
        return true;
    }
    QString error;
    if (!(labels ? WriteLabelledTableFile(outPath, rows, *labels, &error) : WriteTableFile(outPath, rows, &error))) {
        // The two-argument arg fills both places in one pass, so a "%2" inside the path stays as
        // typed.
        PrintError(command, QCoreApplication::translate("Cli", "%1 не записан: %2").arg(outPath, error));
        return false;
    }
    return true;
}
