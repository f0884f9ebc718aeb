// gasarchive-cli ports: what the port probe finds, as a table. A listing only: unlike
// the window's start-up it leaves settings.ini's COM-ports section alone, so looking
// at the ports from a terminal never changes what the window will offer.
#include "cli/Commands.h"
#include "settings/PortProbe.h"

#include <cstdio>

namespace {

const char* const kPortsUsage =
    "Usage: gasarchive-cli ports [--all]\n"
    "\n"
    "Lists the serial ports a COM name reaches, their adapters and whether they open now.\n"
    "  --all   also list device nodes that are no serial port (the kernel's spare ttyS ports)\n";

QString Cell(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

QString OpensText(const PortDetails& port)
{
    if (port.opened)
        return QStringLiteral("yes");
    return QStringLiteral("no: ") + port.whyNot;
}

}  // namespace

int cli::RunPorts(const QStringList& args)
{
    bool all = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--all")) {
            all = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(kPortsUsage, stdout);
            return Done;
        } else {
            std::fprintf(stderr, "gasarchive-cli ports: unknown argument '%s'\n\n%s", qPrintable(arg), kPortsUsage);
            return Usage;
        }
    }

    QList<QStringList> rows{{QStringLiteral("NAME"), QStringLiteral("DEVICE"), QStringLiteral("DESCRIPTION"),
                             QStringLiteral("USB"), QStringLiteral("OPENS")}};
    const QList<PortDetails> ports = ProbePorts(SystemProbeSource());
    for (const PortDetails& port : ports) {
        if (!all && !port.isSerialPort)
            continue;
        rows.append(
            {Cell(port.name), Cell(port.device), Cell(port.description), Cell(UsbIdsText(port)), OpensText(port)});
    }

    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList& row : std::as_const(rows)) {
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    for (const QStringList& row : std::as_const(rows)) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[c] + 2) : row[c];
        std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    }
    if (rows.size() == 1)
        std::fputs("No serial port found.\n", stderr);
    return Done;
}
