// gasarchive-cli report: the analysis of a table as a PDF report (A4, vector, in
// Russian), the same document the analysis window's "Отчёт…" writes. Limits come from
// settings.ini's [Limits] and the instrument label from [type] ulo, as in the window.
// Painting needs Qt GUI: this command lives in gasarchive-cli-report, which has a
// QGuiApplication for it (gasarchive-cli hands the command over, see ReportHandOff).
#include "analysis/Limits.h"
#include "analysis/report/AnalysisReport.h"
#include "cli/AnalysisInput.h"
#include "cli/Commands.h"
#include "cli/TableOutput.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

int cli::RunReport(const QStringList& args)
{
    return RunAnalysisCommand(QStringLiteral("report"), args, OutOption | ShiftOption,
                              [](const AnalysisArgs& parsed, const analysis::TableAnalysis& result) {
                                  const SettingsStore settings(SettingsFilePath());
                                  const QStringList names = result.SubstanceNames();
                                  analysis::ReportRequest request;
                                  request.instrument = InstrumentLabel(settings);
                                  request.source = QFileInfo(parsed.input).fileName();
                                  request.made = QDateTime::currentDateTime();
                                  request.filter = parsed.filter;
                                  request.limits = analysis::ReadLimits(settings, names);
                                  QString error;
                                  if (!analysis::WriteAnalysisReport(result, request, parsed.out, &error)) {
                                      PrintError(QStringLiteral("report"), error);
                                      return int(BadFile);
                                  }
                                  return int(Done);
                              });
}
