// gasarchive-cli-report: gasarchive-cli with the report command painted here, on Qt GUI.
// gasarchive-cli starts it for "report"; it takes the same command line.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "common/RuntimeFolder.h"

#include <QGuiApplication>

namespace {
int RunReport(const QStringList& args, char*[]) { return cli::RunReport(args); }

// The report paints its pages on the offscreen platform: it shows no window and needs
// no display.
std::unique_ptr<QCoreApplication> MakePaintingApplication(int& argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareRuntimeFolder();
    return std::make_unique<QGuiApplication>(argc, argv);
}
}  // namespace

int main(int argc, char* argv[])
{
    return cli::RunCommandLine(argc, argv, {&RunReport, &MakePaintingApplication});
}
