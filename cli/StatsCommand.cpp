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

#include <cstdio>

namespace {

const char* const kStatsUsage =
    "Usage: gasarchive-cli stats IN [--substance NAME] [--from T] [--to T] [--json]\n"
    "       gasarchive-cli stats --history [--instrument NAME] [--db URL] [--substance NAME]\n"
    "                            [--from T] [--to T] [--json]\n"
    "\n"
    "Figures of each substance in a table: readings, failures, min, max, mean,\n"
    "threshold readings, episodes, first and last reading, the highest 15-minute and\n"
    "8-hour averages (stel15_max, twa8_max) and the hours with data.\n"
    "  IN           a .tx1 or .csv table, a 65,536-byte archive image or a text of archive lines\n"
    "  --substance  only this substance (letter case ignored)\n"
    "  --from, --to only rows in this period, both ends included; T is YYYY-MM-DD,\n"
    "               YYYY-MM-DD HH:MM[:SS] or DD.MM.YYYY[ HH:MM[:SS]]; a date alone as --to\n"
    "               is the whole day\n"
    "  --json       JSON instead of a table\n"
    "  --history    the archive history instead of IN: the records of --instrument NAME\n"
    "               (every instrument's when not given) in the history --db URL names\n"
    "               (default: settings.ini's [History] Database)\n"
    "\n"
    "A reading holds its value until the substance's next row, at most 10 minutes; the\n"
    "averages count time without data as 0. Rows that are neither a reading nor a\n"
    "failure are counted as skipped.\n";

void PrintStatsTable(const analysis::TableAnalysis& result)
{
    using analysis::FigureText;
    using analysis::TimeText;
    const QChar point = SystemDecimalPoint();
    QList<QStringList> rows{{QStringLiteral("SUBSTANCE"), QStringLiteral("READINGS"), QStringLiteral("FAILURES"),
                             QStringLiteral("MIN"), QStringLiteral("MAX"), QStringLiteral("MEAN"),
                             QStringLiteral("THRESHOLD1"), QStringLiteral("THRESHOLD2"), QStringLiteral("EPISODES"),
                             QStringLiteral("FIRST"), QStringLiteral("LAST"), QStringLiteral("STEL15_MAX"),
                             QStringLiteral("TWA8_MAX"), QStringLiteral("HOURS")}};
    for (const analysis::SubstanceAnalysis& s : result.substances) {
        const analysis::Figures& f = s.figures;
        rows.append({s.rows.name, QString::number(f.readings), QString::number(f.failures), FigureText(f.min, point),
                     FigureText(f.max, point), FigureText(f.mean, point), QString::number(f.threshold1),
                     QString::number(f.threshold2), QString::number(f.episodes), TimeText(f.first), TimeText(f.last),
                     FigureText(f.stel15Max, point), FigureText(f.twa8Max, point), FigureText(f.hours, point)});
    }
    cli::PrintTextTable(rows, {false, true, true, true, true, true, true, true, true, false, false, true, true, true});
    if (result.substances.empty())
        std::fputs("No readings or failures.\n", stdout);
    std::printf("Skipped rows: %d\n", result.skippedRows);
}

}  // namespace

int cli::RunStats(const QStringList& args)
{
    return RunAnalysisCommand(QStringLiteral("stats"), args, JsonOption | HistoryOption, kStatsUsage,
                              [](const AnalysisArgs& parsed, const analysis::TableAnalysis& result) {
                                  if (parsed.json) {
                                      const QByteArray json = analysis::StatsJson(result);
                                      std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
                                  } else {
                                      PrintStatsTable(result);
                                  }
                                  return std::fflush(stdout) == 0 ? Done : BadFile;
                              });
}
