/*
 * Reads the arguments of an analysis command, loads the rows they name, analyses them and hands
 * the result to the command's own action. RunAnalysisCommand drives this: ParseAnalysisArgs fills
 * an AnalysisArgs, then either the history or one input file gives the tables, and the analyses of
 * several tables are joined into one. The options bits decide which arguments a command takes.
 * Parsing reports trouble as false with a text in *error, the run as an exit code.
 * WithInstrumentColumn works separately, on rows already laid out from an analysis.
 */
#include "cli/AnalysisInput.h"

#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/HistoryInput.h"
#include "cli/HistoryOptions.h"
#include "cli/TableOutput.h"
#include "cli/TimeBounds.h"
#include "settings/SettingsStore.h"
#include "tablefile/InputTable.h"

#include <QCoreApplication>

#include <algorithm>
#include <tuple>

namespace cli {

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool TakeValue(const QStringList& args, qsizetype* i, const QString& name, QString* value, bool* matched,
               QString* error)
{
    // True does not mean a match: it is also the answer for an argument that is something else,
    // with *matched false. Only a missing value gives false. A separate value moves *i onto
    // itself, and the caller's loop then steps past it.
    const QString& arg = args.at(*i);
    *matched = false;
    if (arg == name) {
        *matched = true;
        if (*i + 1 >= args.size()) {
            *error = QCoreApplication::translate("Cli", "после %1 нужно значение").arg(name);
            return false;
        }
        *value = args.at(++*i);
        return true;
    }
    // The = belongs to the test, so "--tool=x" is not taken for "--to", while "--to=" matches with
    // an empty value.
    if (arg.startsWith(name + u'=')) {
        *matched = true;
        *value = arg.mid(name.size() + 1);
        return true;
    }
    return true;
}

}  // namespace

// Collects the texts in one pass and checks how they fit together afterwards, so options may come
// in any order. After a false return *parsed may be partly filled and should not be used.
bool ParseAnalysisArgs(const QStringList& args, int options, AnalysisArgs* parsed, QString* error)
{
    QString from, to, substance, shift, operatorName, location, task;
    bool haveFrom = false, haveTo = false, haveSubstance = false, haveShift = false, haveOperator = false,
         haveLocation = false, haveTask = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Help ends the parsing at once, so a missing input file is no error here. A wrong
        // argument standing before it is still reported.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            parsed->help = true;
            return true;
        }
        if ((options & JsonOption) && arg == QLatin1String("--json")) {
            parsed->json = true;
            continue;
        }
        if (options & HistoryOption) {
            if (arg == QLatin1String("--history")) {
                parsed->history = true;
                continue;
            }
            const OptionTaken taken = TakeHistoryOption(args, &i, &parsed->historyOptions, false);
            if (taken == OptionTaken::MissingValue) {
                *error = QCoreApplication::translate("Cli", "после %1 нужно значение").arg(arg.section(u'=', 0, 0));
                return false;
            }
            if (taken == OptionTaken::Yes)
                continue;
        }
        // One row for an option with a value: where its text goes, whether it was seen, and
        // whether this command takes it. A row not allowed is skipped, so its option ends as an
        // unknown parameter.
        struct Valued {
            const char* name;
            QString* value;
            bool* seen;
            bool allowed;
        };
        bool outSeen = false;
        const bool fields = (options & ReportFieldOptions) != 0;
        const Valued valued[] = {{"--substance", &substance, &haveSubstance, true},
                                 {"--from", &from, &haveFrom, true},
                                 {"--to", &to, &haveTo, true},
                                 {"--shift", &shift, &haveShift, (options & ShiftOption) != 0},
                                 {"--out", &parsed->out, &outSeen, (options & OutOption) != 0},
                                 {"--operator", &operatorName, &haveOperator, fields},
                                 {"--location", &location, &haveLocation, fields},
                                 {"--task", &task, &haveTask, fields}};
        bool matched = false;
        for (const Valued& v : valued) {
            if (!v.allowed)
                continue;
            if (!TakeValue(args, &i, QLatin1String(v.name), v.value, &matched, error))
                return false;
            if (matched) {
                if (*v.seen) {
                    *error = QCoreApplication::translate("Cli", "%1 указан дважды").arg(QLatin1String(v.name));
                    return false;
                }
                *v.seen = true;
                break;
            }
        }
        if (matched)
            continue;
        // A lone "-" is not an option and counts as the input name.
        if (arg.startsWith(u'-') && arg.size() > 1) {
            *error = QCoreApplication::translate("Cli", "неизвестный параметр %1").arg(arg);
            return false;
        }
        if (!parsed->input.isEmpty()) {
            *error =
                QCoreApplication::translate("Cli", "больше одного входного файла: %1 и %2").arg(parsed->input, arg);
            return false;
        }
        parsed->input = arg;
    }
    if (parsed->history && !parsed->input.isEmpty()) {
        *error = QCoreApplication::translate("Cli", "входной файл или --history, не оба");
        return false;
    }
    if (!parsed->history && (parsed->historyOptions.instrument || parsed->historyOptions.database)) {
        *error = QCoreApplication::translate("Cli", "--instrument и --db указываются только с --history");
        return false;
    }
    if (parsed->input.isEmpty() && !parsed->history) {
        *error = QCoreApplication::translate("Cli", "не указан входной файл");
        return false;
    }
    if (haveSubstance) {
        if (substance.trimmed().isEmpty()) {
            *error = QCoreApplication::translate("Cli", "после --substance нужно имя вещества");
            return false;
        }
        parsed->filter.substance = substance;
    }
    if (haveShift) {
        parsed->shift = analysis::ReadShiftPlan(shift);
        if (!parsed->shift) {
            *error = QCoreApplication::translate("Cli", "--shift: «%1» — не смена (ЧЧ:ММ-ЧЧ:ММ, например 08:00-20:00)")
                         .arg(shift);
            return false;
        }
    }
    // Both bounds take the same steps, and BoundEnd tells the reader which end of the range the
    // text stands for. A bound not given leaves its filter field as it was.
    for (const auto& [option, text, given, target, end] :
         {std::tuple{"--from", &from, haveFrom, &parsed->filter.from, BoundEnd::Start},
          std::tuple{"--to", &to, haveTo, &parsed->filter.to, BoundEnd::End}}) {
        if (!given)
            continue;
        const std::optional<DateTimeFields> bound = ReadBoundOption(option, *text, end, error);
        if (!bound)
            return false;
        *target = SecondsOf(*bound);
    }
    // Equal bounds pass, so a range of a single moment is allowed.
    if (parsed->filter.from && parsed->filter.to && *parsed->filter.from > *parsed->filter.to) {
        *error = QCoreApplication::translate("Cli", "--from %1 позже --to %2").arg(from, to);
        return false;
    }
    for (const auto& [given, text, target] : {std::tuple{haveOperator, &operatorName, &parsed->operatorName},
                                              std::tuple{haveLocation, &location, &parsed->location},
                                              std::tuple{haveTask, &task, &parsed->task}})
        if (given)
            *target = *text;
    // Catches a missing --out as well as an empty "--out=", which the loop lets through.
    if ((options & OutOption) && parsed->out.isEmpty()) {
        *error = QCoreApplication::translate("Cli", "нужен --out FILE");
        return false;
    }
    return true;
}

int RunAnalysisCommand(const QString& command, const QStringList& args, int options, const AnalysisAction& action)
{
    AnalysisArgs parsed;
    QString error;
    if (!ParseAnalysisArgs(args, options, &parsed, &error))
        return UsageError(command, error);
    if (parsed.help) {
        PrintHelp(command);
        return Done;
    }
    std::vector<InstrumentRows> tables;
    bool stoppedEarly = false;
    if (parsed.history) {
        if (const int code = ReadHistoryTables(command, parsed.historyOptions, &tables); code != Done)
            return code;
    } else {
        InputTable table;
        // A true return with stoppedEarly set keeps the rows read so far and leaves the reason in
        // error, which is printed below before the analysis goes on.
        if (!ReadInputTable(parsed.input, &table, &error, &stoppedEarly)) {
            PrintError(command, error);
            return BadFile;
        }
        tables.push_back({QString(), std::move(table.rows)});
    }
    if (stoppedEarly)
        PrintError(command, error);
    // Row 0 is the header row of a table file (or its first line) and of a decoded archive.
    const analysis::ShiftPlan shifts =
        parsed.shift.value_or(analysis::ShiftPlanSetting(SettingsStore(SettingsFilePath())));
    std::vector<std::pair<QString, analysis::TableAnalysis>> analyses;
    for (InstrumentRows& table : tables) {
        analyses.emplace_back(table.instrument, analysis::AnalyseRows(table.rows, 1, parsed.filter, shifts,
                                                                             !(options & EpisodesOnly)));
        table.rows = TableRows();  // the analysis keeps what it needs
    }
    // A single analysis is used as it is; any other count goes through JoinInstruments. Either way
    // analyses is moved from and must not be read afterwards.
    const analysis::TableAnalysis result =
        analyses.size() == 1 ? std::move(analyses.front().second) : analysis::JoinInstruments(std::move(analyses));
    const int code = action(parsed, result);
    // The action's own failure wins. If the action succeeds on a table read only in part, the
    // command still ends with BadFile, so a script can tell that the output is incomplete.
    return code != Done ? code : stoppedEarly ? BadFile : Done;
}

void WithInstrumentColumn(const analysis::TableAnalysis& analysis, QList<QStringList>* rows, QList<bool>* rightAligned,
                          const std::function<QString(int)>& instrumentOf)
{
    // When no substance names an instrument both lists stay as they are, which avoids a blank
    // column.
    if (std::none_of(analysis.substances.begin(), analysis.substances.end(),
                     [](const analysis::SubstanceAnalysis& s) { return !s.instrument.isEmpty(); }))
        return;
    for (qsizetype r = 0; r < rows->size(); ++r)
        (*rows)[r].prepend(r == 0                ? QCoreApplication::translate("Cli", "Прибор")
                               : instrumentOf ? instrumentOf(int(r - 1))
                                              : analysis.substances[std::size_t(r - 1)].instrument);
    // Keeps the alignment flags in step with the columns, now shifted by one.
    rightAligned->prepend(false);
}

}  // namespace cli
