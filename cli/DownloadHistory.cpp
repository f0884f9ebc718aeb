#include "cli/DownloadHistory.h"

#include "cli/TableOutput.h"
#include "common/DecimalNumber.h"
#include "decode/ArchiveLines.h"
#include "history/HistoryAdd.h"
#include "history/HistoryDatabase.h"
#include "history/HistorySchema.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>

void cli::AddDownloadToHistory(const HistoryOverrides& overrides, const QStringList& lines, const QString& port,
                               int baud)
{
    const QString settingsPath = SettingsFilePath();
    const HistoryChoice choice = ChooseHistory(settingsPath, overrides);
    if (!choice.enabled)
        return;
    const QString command = QStringLiteral("download");
    if (!choice.location) {
        PrintError(command, QCoreApplication::translate("Cli", "история не записана: %1").arg(choice.error));
        return;
    }
    std::vector<QByteArray> raw;
    const DecodedLines decoded = DecodeLines(lines, true, SystemDecimalPoint(), &raw);
    HistoryStatus status;
    const auto history = OpenHistoryDatabase(*choice.location, HistoryDatabase::Access::ReadWrite, &status);
    AdditionCounts counts;
    if (history)
        status = AddToHistory(*history, choice.instrument, DownloadSource(port, baud), BatchOfTable(decoded.rows, raw),
                              &counts);
    if (!status.Ok()) {
        PrintError(command, QCoreApplication::translate("Cli", "история не записана: %1").arg(status.message));
        return;
    }
    PrintError(command,
               QCoreApplication::translate("Cli", "история %1, прибор «%2»: новых записей %3, уже известных %4")
                   .arg(choice.location->Display(), choice.instrument, QString::number(counts.fresh),
                        QString::number(counts.known)));
}
