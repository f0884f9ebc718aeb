#pragma once
// The subcommands of gasarchive-cli. Each takes the arguments after its name and
// returns the process exit code: 0 done, 2 usage, 3 port set-up failure,
// 4 wrong-length or damaged reply, 5 bad input or output file or history database,
// 130 interrupted.
#include <QStringList>

namespace cli {
enum ExitCode { Done = 0, Usage = 2, SetupFailure = 3, WrongLength = 4, BadFile = 5, Interrupted = 130 };

int RunDecode(const QStringList& args);
int RunDownload(const QStringList& args);
int RunConvert(const QStringList& args);
int RunPorts(const QStringList& args);
int RunStats(const QStringList& args);
int RunEpisodes(const QStringList& args);
int RunHistory(const QStringList& args);
int RunInstrument(const QStringList& args);
// The report, painted with Qt GUI: in gasarchive-cli-report only (cli/report).
int RunReport(const QStringList& args);
// The report in gasarchive-cli: its help is answered here, the report itself is made by
// gasarchive-cli-report, which takes over the process (argv: the process's own).
int HandOnReport(const QStringList& args, char* argv[]);
}  // namespace cli
