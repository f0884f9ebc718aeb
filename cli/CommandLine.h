#pragma once
// The whole of the command line after the program is started: the application object,
// the language, the command and its exit code. Two programs run it: gasarchive-cli,
// a console program that loads no GUI library (its commands start fast), and
// gasarchive-cli-report, which paints the report with Qt GUI and which gasarchive-cli
// hands the report command to (ReportHandOff).
#include <QStringList>

#include <memory>

class QCoreApplication;

namespace cli {

// How a program runs the report command.
struct ReportCommand {
    // args: after "report"; argv: the process's own, as it was started.
    int (*run)(const QStringList& args, char* argv[]);
    // Makes the application a painted report needs (a QGuiApplication); null where run
    // paints nothing.
    std::unique_ptr<QCoreApplication> (*makePaintingApplication)(int& argc, char* argv[]);
};

int RunCommandLine(int argc, char* argv[], const ReportCommand& report);

// Whether the command line (after the program's name) asks for a report to be painted:
// a report command that is not a call for its help.
bool PaintsReport(const QStringList& args);

}  // namespace cli
