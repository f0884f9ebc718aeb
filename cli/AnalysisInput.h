#pragma once
// What the analysis commands (stats, episodes, report) share: their options and the
// table they analyse.
//
//   IN [--substance NAME] [--from T] [--to T] [--shift HH:MM-HH:MM] [--json] [--out FILE]
//      [--operator TEXT] [--location TEXT] [--task TEXT] (report)
//
// IN is a .tx1 or .csv table, a 65,536-byte archive image or a text of archive lines.
// T is YYYY-MM-DD, YYYY-MM-DD HH:MM[:SS] (a "T" may stand for the blank) or
// DD.MM.YYYY[ HH:MM[:SS]]; both ends are included, and a date alone as --to is the
// whole day (a time without seconds the whole minute). Without --shift the shifts are
// settings.ini's [Analysis] Shift, else calendar days.
#include "analysis/Analysis.h"
#include "history/HistorySettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SettingsStore;

namespace cli {

struct AnalysisArgs {
    QString input;  // the table file or archive
    analysis::RowFilter filter;
    std::optional<analysis::ShiftPlan> shift;  // --shift; else settings.ini's
    bool json = false;  // --json (stats, episodes)
    QString out;        // --out (report)
    // --operator, --location, --task (report): empty optionals where not given
    std::optional<QString> operatorName, location, task;
    bool help = false;
    bool history = false;             // --history: the archive history in place of IN
    HistoryOverrides historyOptions;  // with --history: --instrument, --db
};

// Which options a command takes beyond IN and the filters.
// EpisodesOnly: the command shows no exposure figures, so none are worked out.
enum AnalysisOption {
    JsonOption = 1,
    OutOption = 2,
    HistoryOption = 4,
    ShiftOption = 8,
    EpisodesOnly = 16,
    ReportFieldOptions = 32
};

// Parses args; false on a usage error, with the reason in *error.
[[nodiscard]] bool ParseAnalysisArgs(const QStringList& args, int options, AnalysisArgs* parsed, QString* error);

// What a command does with the analysis; returns its exit code.
using AnalysisAction = std::function<int(const AnalysisArgs& args, const analysis::TableAnalysis& analysis)>;

// The whole of an analysis command: parses args (a usage error prints the command's
// usage on standard error and gives Usage), answers --help, reads IN and analyses it, then
// runs `action`. An input that cannot be read gives BadFile and no action; an archive
// that breaks off at a line that is no record is analysed up to it, and the exit code
// is BadFile unless the action failed otherwise. Messages go to standard error under
// the command's name. With --history the rows come from the archive history instead.
int RunAnalysisCommand(const QString& command, const QStringList& args, int options, const AnalysisAction& action);

// Where the analysis is of several instruments, puts an instrument column first in a
// table for people whose rows[1 + i] shows item i (by default substance i).
void WithInstrumentColumn(const analysis::TableAnalysis& analysis, QList<QStringList>* rows, QList<bool>* rightAligned,
                          const std::function<QString(int)>& instrumentOf = {});

}  // namespace cli
