// gasarchive-cli report: the analysis of a table as a PDF report (A4, vector, in
// Russian), the same document the analysis window's "Отчёт…" writes. Limits, units and
// shifts come from settings.ini ([Limits], [Units], [Analysis] Shift) and the instrument
// from InstrumentIdentity, as in the window; --operator, --location and --task stand
// for what the window's report dialog last remembered ([Report]), which is read when
// they are not given and never written here.
// Painting needs Qt GUI: this command lives in gasarchive-cli-report, which has a
// QGuiApplication for it (gasarchive-cli hands the command over, see ReportHandOff).
#include "analysis/Limits.h"
#include "analysis/report/AnalysisReport.h"
#include "cli/AnalysisInput.h"
#include "cli/Commands.h"
#include "cli/TableOutput.h"
#include "history/InstrumentRegistry.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace {

// The instrument the report names: each instrument of a history analysed apart, or the
// one --instrument names or downloads go to ([History] Instrument, else the label),
// with what the instrument registry in the history keeps of it.
analysis::ReportIdentity RegisteredIdentity(const analysis::TableAnalysis& result, const HistoryOverrides& overrides)
{
    analysis::ReportIdentity identity;
    QStringList several;
    for (const analysis::SubstanceAnalysis& s : result.substances)
        if (!s.instrument.isEmpty() && !several.contains(s.instrument))
            several.append(s.instrument);
    if (!several.isEmpty()) {
        identity.name = several.join(QStringLiteral(", "));
        return identity;
    }
    const ChosenInstrument chosen = LookUpChosenInstrument(SettingsFilePath(), overrides);
    const InstrumentInfo info = chosen.info.value_or(InstrumentInfo{});
    return {chosen.name, info.model, info.serial, info.lastCalibration, info.calibrationDue};
}

}  // namespace

int cli::RunReport(const QStringList& args)
{
    return RunAnalysisCommand(QStringLiteral("report"), args, OutOption | HistoryOption | ShiftOption | ReportFieldOptions,
                              [](const AnalysisArgs& parsed, const analysis::TableAnalysis& result) {
                                  const SettingsStore settings(SettingsFilePath());
                                  const QStringList names = result.SubstanceNames();
                                  analysis::ReportRequest request;
                                  request.instrument = RegisteredIdentity(result, parsed.historyOptions);
                                  request.fields = analysis::ReadReportFields(settings);
                                  request.fields.operatorName =
                                      parsed.operatorName.value_or(request.fields.operatorName);
                                  request.fields.location = parsed.location.value_or(request.fields.location);
                                  request.fields.task = parsed.task.value_or(request.fields.task);
                                  request.source = QFileInfo(parsed.input).fileName();
                                  request.made = QDateTime::currentDateTime();
                                  request.filter = parsed.filter;
                                  request.limits = analysis::ReadLimits(settings, names);
                                  request.units = analysis::ReadUnits(settings, names);
                                  QString error;
                                  if (!analysis::WriteAnalysisReport(result, request, parsed.out, &error)) {
                                      PrintError(QStringLiteral("report"), error);
                                      return int(BadFile);
                                  }
                                  return int(Done);
                              });
}
