/*
 * Ties a command-line download to the archive history in two steps: one before the instrument is
 * read, which can stop the command, and one after it, which stores the records. Each step makes
 * the history choice afresh from the settings file and the overrides and opens the database for
 * itself, so no connection is held while the instrument is read. The second step can only report a
 * failure, since the download is complete by then.
 */
#include "cli/DownloadHistory.h"

#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/TableOutput.h"
#include "common/DecimalNumber.h"
#include "decode/ArchiveLines.h"
#include "history/HistoryAdd.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryNames.h"
#include "history/HistorySchema.h"
#include "history/InstrumentRegistry.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>

namespace {
const QString kDownload = QStringLiteral("download");
}  // namespace

bool cli::CheckDownloadHistory(const HistoryOverrides& overrides, bool required, int* exitCode)
{
    *exitCode = Done;
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), overrides);
    if (!choice.enabled)
        return true;
    // A bad --db is refused even when the history is optional. An unusable address from the
    // settings file gets past this test and matters here only with required.
    if (!choice.location && overrides.database) {
        *exitCode = UsageError(kDownload, choice.error);
        return false;
    }
    if (!required)
        return true;  // what becomes of the history is said after the download
    if (!choice.location) {
        PrintError(kDownload, QCoreApplication::translate("Cli", "история не будет записана: %1").arg(choice.error));
        *exitCode = BadFile;
        return false;
    }
    // The name is checked first, so a refused instrument name never opens the database. The open
    // is only a trial: the handle is dropped at once, and what counts is success or the message in
    // status.
    HistoryStatus status = CheckHistoryNames(choice.instrument, {});
    if (!status.Ok() || !OpenHistoryDatabase(*choice.location, HistoryDatabase::Access::ReadWrite, &status)) {
        PrintError(kDownload, QCoreApplication::translate("Cli", "история не будет записана: %1").arg(status.message));
        *exitCode = BadFile;
        return false;
    }
    return true;
}

bool cli::AddDownloadToHistory(const HistoryOverrides& overrides, const QStringList& lines, const QString& port,
                               int baud)
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), overrides);
    if (!choice.enabled)
        return true;
    if (!choice.location) {
        PrintError(kDownload, QCoreApplication::translate("Cli", "история не записана: %1").arg(choice.error));
        return false;
    }
    // Filled by DecodeLines alongside decoded.rows; BatchOfTable takes the two together, so both
    // must come from the same call.
    std::vector<QByteArray> raw;
    const DecodedLines decoded = DecodeLines(lines, true, SystemDecimalPoint(), &raw);
    HistoryStatus status;
    const auto history = OpenHistoryDatabase(*choice.location, HistoryDatabase::Access::ReadWrite, &status);
    AdditionCounts counts;
    if (history)
        status = AddToHistory(*history, choice.instrument, DownloadSource(port, baud), BatchOfTable(decoded.rows, raw),
                              &counts);
    // A failed open leaves history null and its reason in status, so this one test covers both
    // failures and guards the use of *history below.
    if (!status.Ok()) {
        PrintError(kDownload, QCoreApplication::translate("Cli", "история не записана: %1").arg(status.message));
        return false;
    }
    // A download is never refused for it, but the operator hears of it.
    if (const QString warning = OverdueCalibrationWarning(*history, choice.instrument, QDate::currentDate());
        !warning.isEmpty())
        PrintError(kDownload, warning);
    PrintError(kDownload,
               QCoreApplication::translate("Cli", "история %1, прибор «%2»: новых записей %3, уже известных %4%5")
                   .arg(choice.location->Display(), choice.instrument, QString::number(counts.fresh),
                        QString::number(counts.known), RepeatsText(counts)));
    return true;
}
