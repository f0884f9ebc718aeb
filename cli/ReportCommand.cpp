// gasarchive-cli report: the analysis of a table as a PDF report (A4, vector, in
// Russian), the same document the analysis window's "Отчёт…" writes. Limits come from
// settings.ini's [Limits] and the instrument label from [type] ulo, as in the window.
// Painting needs Qt GUI: main() gives this command a QGuiApplication.
#include "analysis/Limits.h"
#include "analysis/report/AnalysisReport.h"
#include "cli/AnalysisInput.h"
#include "cli/Commands.h"
#include "cli/TableOutput.h"
#include "settings/SettingsStore.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

namespace {

const char* const kReportUsage =
    "Usage: gasarchive-cli report IN --out FILE.pdf [--substance NAME] [--from T] [--to T]\n"
    "\n"
    "Writes the analysis of a table as a PDF report (A4): a heading with the instrument\n"
    "label, the period and when it was made; a chart of each substance on a date-time\n"
    "axis; the figures; the threshold episodes. Figures above a substance's limit\n"
    "(settings.ini, section [Limits]) are red.\n"
    "  IN           a .tx1 or .csv table, a 65,536-byte archive image or a text of archive lines\n"
    "  --out        the PDF file to write (replaced whole, or left as it was on failure)\n"
    "  --substance  only this substance (letter case ignored)\n"
    "  --from, --to only rows in this period, both ends included (as for stats)\n";

}  // namespace

// Expects the list to begin with the command name, not the program's path. The empty test has to
// come first, because first() may not be called on an empty list.
bool cli::NeedsGui(const QStringList& args) { return !args.isEmpty() && args.first() == QLatin1String("report"); }

// RunAnalysisCommand deals with the arguments and the analysis; the function given to it only
// gathers what the report needs besides the figures, writes the PDF and returns the exit code.
int cli::RunReport(const QStringList& args)
{
    return RunAnalysisCommand(QStringLiteral("report"), args, OutOption, kReportUsage,
                              [](const AnalysisArgs& parsed, const analysis::TableAnalysis& result) {
                                  const SettingsStore settings(SettingsFilePath());
                                  // The limits are looked up by substance name, so the names are
                                  // gathered from the result first; only substances found in the
                                  // table are asked for.
                                  QStringList names;
                                  for (const analysis::SubstanceAnalysis& s : result.substances)
                                      names.append(s.rows.name);
                                  analysis::ReportRequest request;
                                  // The last argument is the label used when the settings hold no
                                  // such key.
                                  request.instrument = settings.ReadString(
                                      QStringLiteral("type"), QStringLiteral("ulo"), QStringLiteral("Неизвестно"));
                                  // Only the file name goes into the report, without its folders:
                                  // "/data/may.tx1" becomes "may.tx1".
                                  request.source = QFileInfo(parsed.input).fileName();
                                  request.made = QDateTime::currentDateTime();
                                  request.filter = parsed.filter;
                                  request.limits = analysis::ReadLimits(settings, names);
                                  QString error;
                                  // On failure the writer's own text in error is what the user
                                  // sees, and the exit code is BadFile.
                                  if (!analysis::WriteAnalysisReport(result, request, parsed.out, &error)) {
                                      PrintError(QStringLiteral("report"), error);
                                      return int(BadFile);
                                  }
                                  return int(Done);
                              });
}
