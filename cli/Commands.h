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
int RunReport(const QStringList& args);
int RunHistory(const QStringList& args);
// Whether the command line (after the program's name) needs Qt GUI: the report paints.
bool NeedsGui(const QStringList& args);
}  // namespace cli
