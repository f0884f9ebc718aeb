// The report command in gasarchive-cli. Painting a report needs Qt GUI, and loading its
// libraries (with their fonts, X and OpenGL libraries) costs every start of a program
// that links them about 15 ms; the console commands, a download above all, should not
// pay it. So the report is made by gasarchive-cli-report, which runs the same command
// line with Qt GUI: this process becomes it (exec), and its output and exit code are
// the report's own.
#include "cli/AnalysisInput.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/TableOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
const char kReportProgram[] = "gasarchive-cli-report";

// Beside this program (the build), or in the package's private folder
// (/usr/bin/gasarchive-cli, /usr/libexec/gasarchive/gasarchive-cli-report).
QString ReportProgramPath()
{
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {here + u'/' + QLatin1String(kReportProgram),
                                     here + QLatin1String("/../libexec/gasarchive/") + QLatin1String(kReportProgram)}) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isExecutable())
            return QDir::cleanPath(file.absoluteFilePath());
    }
    return QString();
}

// Becomes the report program, with this process's own arguments; returns only when
// that fails.
int BecomeReportProgram(char* argv[])
{
    const QString program = ReportProgramPath();
    if (program.isEmpty()) {
        cli::PrintError(QStringLiteral("report"),
                        QCoreApplication::translate("Cli", "не найдена программа «%1», которая пишет отчёты (рядом "
                                                           "с этой программой или в ../libexec/gasarchive)")
                            .arg(QLatin1String(kReportProgram)));
        return cli::BadFile;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const QByteArray path = QFile::encodeName(program);
    ::execv(path.constData(), argv);
    const int error = errno;
    cli::PrintError(QStringLiteral("report"), QCoreApplication::translate("Cli", "не удалось запустить «%1»: %2")
                                                  .arg(program, QString::fromLocal8Bit(std::strerror(error))));
    return cli::BadFile;
}
}  // namespace

int cli::HandOnReport(const QStringList& args, char* argv[])
{
    if (PaintsReport(QStringList(QStringLiteral("report")) + args))
        return BecomeReportProgram(argv);
    // A call for help is answered here. (Should the options hold --help only as the
    // value of another option, the command is a real report after all.)
    return RunAnalysisCommand(QStringLiteral("report"), args, OutOption | HistoryOption | ShiftOption | ReportFieldOptions,
                              [argv](const AnalysisArgs&, const analysis::TableAnalysis&) {
                                  return BecomeReportProgram(argv);
                              });
}
