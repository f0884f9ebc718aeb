// gasarchive-cli ports: what the port probe finds, as a table. A listing only: unlike
// the window's start-up it leaves settings.ini's COM-ports section alone, so looking
// at the ports from a terminal never changes what the window will offer.
#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/TableOutput.h"
#include "cli/TextTable.h"
#include "settings/PortProbe.h"

#include <QCoreApplication>

namespace {

QString Cell(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

QString OpensText(const PortDetails& port)
{
    if (port.opened)
        return QCoreApplication::translate("Cli", "да");
    return QCoreApplication::translate("Cli", "нет: %1").arg(port.whyNot);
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
    const QList<PortDetails> ports = ProbePorts(SystemProbeSource());
    for (const PortDetails& port : ports) {
        if (!all && !port.isSerialPort)
            continue;
        rows.append(
            {Cell(port.name), Cell(port.device), Cell(port.description), Cell(UsbIdsText(port)), OpensText(port)});
    }

    PrintTextTable(rows, {});
    if (rows.size() == 1)
        PrintError(QStringLiteral("ports"), QCoreApplication::translate("Cli", "последовательных портов не найдено"));
    return Done;
}
