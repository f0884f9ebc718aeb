// gasarchive-cli episodes: the threshold episodes of a table, as a table or as JSON.
#include "analysis/AnalysisJson.h"
#include "analysis/FigureText.h"
#include "cli/AnalysisInput.h"
#include "cli/Commands.h"
#include "cli/TableOutput.h"
#include "cli/TextTable.h"
#include "common/DecimalNumber.h"

#include <cstdio>

namespace {

const char* const kEpisodesUsage =
    "Usage: gasarchive-cli episodes IN [--substance NAME] [--from T] [--to T] [--json]\n"
    "\n"
    "Threshold episodes: runs of consecutive rows of one substance that are readings\n"
    "marked \"Порог 1\" or \"Порог 2\", ended by an unmarked reading, a failure or more\n"
    "than 10 minutes between two rows of the substance. Each has its level (the highest\n"
    "mark), its start and end (the first and last marked reading), its peak and the\n"
    "number of readings.\n"
    "  IN           a .tx1 or .csv table, a 65,536-byte archive image or a text of archive lines\n"
    "  --substance  only this substance (letter case ignored)\n"
    "  --from, --to only rows in this period, both ends included (as for stats)\n"
    "  --json       JSON instead of a table\n";

void PrintEpisodeTable(const analysis::TableAnalysis& result)
{
    const QChar point = SystemDecimalPoint();
    QList<QStringList> rows{{QStringLiteral("SUBSTANCE"), QStringLiteral("LEVEL"), QStringLiteral("START"),
                             QStringLiteral("END"), QStringLiteral("DURATION"), QStringLiteral("PEAK"),
                             QStringLiteral("READINGS")}};
    for (const analysis::Episode& e : result.episodes) {
        rows.append({result.substances[std::size_t(e.substance)].rows.name, QString::number(int(e.level)),
                     analysis::FormatTableTime(e.start), analysis::FormatTableTime(e.end),
                     analysis::DurationText(e.end - e.start), analysis::FigureText(e.peak, point),
                     QString::number(e.rows.size())});
    }
    cli::PrintTextTable(rows, {false, true, false, false, false, true, true});
    std::printf("Episodes: %zu; skipped rows: %d\n", result.episodes.size(), result.skippedRows);
}

}  // namespace

int cli::RunEpisodes(const QStringList& args)
{
    return RunAnalysisCommand(QStringLiteral("episodes"), args, JsonOption, kEpisodesUsage,
                              [](const AnalysisArgs& parsed, const analysis::TableAnalysis& result) {
                                  if (parsed.json) {
                                      const QByteArray json = analysis::EpisodesJson(result);
                                      std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
                                  } else {
                                      PrintEpisodeTable(result);
                                  }
                                  return std::fflush(stdout) == 0 ? Done : BadFile;
                              });
}
