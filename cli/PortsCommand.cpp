// gasarchive-cli ports: what the port probe finds, as a table. A listing only: unlike
// the window's start-up it leaves settings.ini's COM-ports section alone, so looking
// at the ports from a terminal never changes what the window will offer. A USB adapter
// goes by its stable name, with its kernel device and maker beside it; a port that does
// not open names the program that has it, where /proc shows one.
#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/TableOutput.h"
#include "cli/TextTable.h"
#include "link/DownloadMessages.h"
#include "link/PortHolders.h"
#include "settings/PortProbe.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString Cell(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

QString OpensText(const PortDetails& port)
{
    if (port.opened)
        return QCoreApplication::translate("Cli", "да");
    QString why = port.whyNot;
    if (port.isSerialPort) {
        const QString real = QFileInfo(port.device).canonicalFilePath();
        if (const QList<PortHolder> holders = FindPortHolders(real.isEmpty() ? port.device : real); !holders.isEmpty())
            why += QStringLiteral(" (%1)").arg(messages::HoldersText(holders));
    }
    return QCoreApplication::translate("Cli", "нет: %1").arg(why);
}

QString LatencyText(const PortDetails& port)
{
    if (!port.latencyTimerMs)
        return QStringLiteral("-");
    return QCoreApplication::translate("Cli", "%1 мс").arg(*port.latencyTimerMs);
}

}  // namespace

int cli::RunPorts(const QStringList& args)
{
    bool all = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--all")) {
            all = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            PrintHelp(QStringLiteral("ports"));
            return Done;
        } else {
            return UsageError(QStringLiteral("ports"),
                              QCoreApplication::translate("Cli", "неизвестный аргумент %1").arg(arg));
        }
    }

    QList<QStringList> rows{{QCoreApplication::translate("Cli", "Имя"),
                             QCoreApplication::translate("Cli", "Устройство"),
                             QCoreApplication::translate("Cli", "Описание"), QStringLiteral("USB"),
                             QCoreApplication::translate("Cli", "Открывается")}};
    // The latency timer an FTDI adapter holds partly filled packets for.
    if (all)
        rows[0].insert(4, QCoreApplication::translate("Cli", "Задержка"));
    const QList<PortDetails> ports = ProbePorts(SystemProbeSource());
    for (const PortDetails& port : ports) {
        if (!all && !port.isSerialPort)
            continue;
        QStringList row{Cell(port.name), Cell(port.device), Cell(AdapterText(port)), Cell(UsbIdsText(port)),
                        OpensText(port)};
        if (all)
            row.insert(4, LatencyText(port));
        rows.append(row);
    }

    PrintTextTable(rows, {});
    if (rows.size() == 1)
        PrintError(QStringLiteral("ports"), QCoreApplication::translate("Cli", "последовательных портов не найдено"));
    return Done;
}
