// gasarchive-cli episodes: the threshold episodes of a table, as a table or as JSON.
#include "analysis/AnalysisJson.h"
#include "analysis/FigureText.h"
#include "cli/AnalysisInput.h"
#include "cli/Commands.h"
#include "cli/TableOutput.h"
#include "cli/TextTable.h"
#include "common/DecimalNumber.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Lays out one row per episode under a heading row, then a summary line that also counts the
// skipped rows. With no episodes the headings and a count of 0 are still printed.
void PrintEpisodeTable(const analysis::TableAnalysis& result)
{
    const QChar point = SystemDecimalPoint();
    QList<QStringList> rows{
        {QCoreApplication::translate("Cli", "Вещество"), QCoreApplication::translate("Cli", "Уровень"),
         QCoreApplication::translate("Cli", "Начало"), QCoreApplication::translate("Cli", "Конец"),
         QCoreApplication::translate("Cli", "Длительность"), QCoreApplication::translate("Cli", "Пик"),
         QCoreApplication::translate("Cli", "Измерений")}};
    for (const analysis::Episode& e : result.episodes) {
        rows.append({result.substances[std::size_t(e.substance)].rows.name, QString::number(int(e.level)),
                     FormatTableTime(e.start), FormatTableTime(e.end), analysis::DurationText(e.duration),
                     analysis::FigureText(e.peak, point), QString::number(e.rows.size())});
    }
    // One flag per column of the heading row, in its order: level, peak and number of measurements
    // are aligned right. A new column needs its flag here.
    QList<bool> right{false, true, false, false, false, true, true};
    // The callback's row counts episodes from 0, leaving out the heading, so the rows must still
    // stand in the order of result.episodes when this is called.
    cli::WithInstrumentColumn(result, &rows, &right, [&result](int row) {
        return result.substances[std::size_t(result.episodes[std::size_t(row)].substance)].instrument;
    });
    cli::PrintTextTable(rows, right);
    cli::PrintText(QCoreApplication::translate("Cli", "Эпизодов: %1; пропущено строк: %2")
                       .arg(result.episodes.size())
                       .arg(result.skippedRows)
                   + u'\n');
}

}  // namespace

int cli::RunEpisodes(const QStringList& args)
{
    // The callback receives parsed options and a finished analysis, so only the form of the output
    // is decided here.
    return RunAnalysisCommand(QStringLiteral("episodes"), args, JsonOption | HistoryOption | EpisodesOnly,
                              [](const AnalysisArgs& parsed, const analysis::TableAnalysis& result) {
                                  if (parsed.json) {
                                      const QByteArray json = analysis::EpisodesJson(result);
                                      std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
                                  } else {
                                      PrintEpisodeTable(result);
                                  }
                                  // Output is buffered, so a full disk may show only at this
                                  // flush; its failure becomes the exit code.
                                  return std::fflush(stdout) == 0 ? Done : BadFile;
                              });
}
