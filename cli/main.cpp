// gasarchive-cli: the program's command-line front end. A console program: the report,
// which paints, is handed to gasarchive-cli-report.
#include "cli/CommandLine.h"
#include "cli/Commands.h"

int main(int argc, char* argv[])
{
    return cli::RunCommandLine(argc, argv, {&cli::HandOnReport, nullptr});
}
