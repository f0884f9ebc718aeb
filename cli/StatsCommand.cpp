// gasarchive-cli stats: each substance's figures (readings, failures, extremes, the
// mean, threshold readings, episodes, first and last reading, the highest 15-minute
// and 8-hour averages, hours with data), as a table or as JSON.
#include "analysis/AnalysisJson.h"
#include "analysis/FigureText.h"
#include "cli/AnalysisInput.h"
#include "cli/Commands.h"
#include "cli/TableOutput.h"
#include "cli/TextTable.h"
#include "common/DecimalNumber.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Prints one row per substance under a fixed header. The header, the cells of each row and the
// alignment flags are three separate lists of 14 entries in the same order, so a column added to
// one must be added at the same place in the others.
void PrintStatsTable(const analysis::TableAnalysis& result)
{
    using analysis::FigureText;
    using analysis::TimeText;
    // Fetched once so that all the fractional figures in the table use the system's decimal mark;
    // the counts are whole numbers and need none.
    const QChar point = SystemDecimalPoint();
    QList<QStringList> rows{
        {QCoreApplication::translate("Cli", "Вещество"), QCoreApplication::translate("Cli", "Измерений"),
         QCoreApplication::translate("Cli", "Отказов"), QCoreApplication::translate("Cli", "Мин"),
         QCoreApplication::translate("Cli", "Макс"), QCoreApplication::translate("Cli", "Среднее"),
         QCoreApplication::translate("Cli", "Порог 1"), QCoreApplication::translate("Cli", "Порог 2"),
         QCoreApplication::translate("Cli", "Эпизодов"), QCoreApplication::translate("Cli", "Первое"),
         QCoreApplication::translate("Cli", "Последнее"), QCoreApplication::translate("Cli", "STEL15 макс"),
         QCoreApplication::translate("Cli", "TWA8 макс"), QCoreApplication::translate("Cli", "Часов")}};
    for (const analysis::SubstanceAnalysis& s : result.substances) {
        const analysis::Figures& f = s.figures;
        rows.append({s.rows.name, QString::number(f.readings), QString::number(f.failures), FigureText(f.min, point),
                     FigureText(f.max, point), FigureText(f.mean, point), QString::number(f.threshold1),
                     QString::number(f.threshold2), QString::number(f.episodes), TimeText(f.first), TimeText(f.last),
                     FigureText(f.stel15Max, point), FigureText(f.twa8Max, point), FigureText(f.hours, point)});
    }
    // True aligns a column right. The name and the two times, first and last, stay left.
    QList<bool> right{false, true, true, true, true, true, true, true, true, false, false, true, true, true};
    // Works on the finished rows and the flags together, since a column added to one without the
    // other would shift every alignment after it.
    cli::WithInstrumentColumn(result, &rows, &right);
    cli::PrintTextTable(rows, right);
    // With no substances the header still appears, followed by this sentence; the count of skipped
    // rows is printed in either case.
    if (result.substances.empty())
        cli::PrintText(QCoreApplication::translate("Cli", "Ни измерений, ни отказов.") + u'\n');
    cli::PrintText(QCoreApplication::translate("Cli", "Пропущено строк: %1").arg(result.skippedRows) + u'\n');
}

}  // namespace

// Leaves the arguments and the analysis to RunAnalysisCommand and only chooses the form of the
// output: JSON with --json, the text table otherwise.
int cli::RunStats(const QStringList& args)
{
    return RunAnalysisCommand(QStringLiteral("stats"), args, JsonOption | HistoryOption | ShiftOption,
                              [](const AnalysisArgs& parsed, const analysis::TableAnalysis& result) {
                                  if (parsed.json) {
                                      // The settings are opened for JSON alone, which carries
                                      // limits and units; the table shows neither.
                                      const SettingsStore settings(SettingsFilePath());
                                      const QStringList names = result.SubstanceNames();
                                      const QByteArray json =
                                          analysis::StatsJson(result, analysis::ReadLimits(settings, names),
                                                              analysis::ReadUnits(settings, names));
                                      // Written as raw bytes with an explicit length, so the JSON
                                      // text reaches the output without any conversion.
                                      std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
                                  } else {
                                      PrintStatsTable(result);
                                  }
                                  // Output is buffered, so a write error such as a full disk may
                                  // show only at the flush; a failed flush makes the exit code
                                  // BadFile.
                                  return std::fflush(stdout) == 0 ? Done : BadFile;
                              });
}
