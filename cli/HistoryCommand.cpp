// gasarchive-cli history: the archive history kept across downloads. import adds files
// (each one addition, records already known left out), list shows the instruments and
// the additions, export writes records in date-time order as a table, check reads the
// whole storage through for damage.
#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/HistoryInput.h"
#include "cli/HistoryOptions.h"
#include "cli/TableOutput.h"
#include "cli/TextTable.h"
#include "cli/TimeBounds.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "history/HistoryAdd.h"
#include "history/HistoryCheck.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/HistoryNames.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "settings/SettingsStore.h"
#include "tablefile/InputTable.h"
#include "tablefile/TableFile.h"
#include "tablefile/TableFormats.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const QString kCommand = QStringLiteral("history");

// One set of fields serves the four subcommands. ParseArguments fills only what the subcommand
// allows, and the rest keep their defaults, which the Run functions read as "not given".
struct Arguments {
    QStringList files;
    HistoryOverrides history;
    // Optional, unlike from and to: for those an empty text can mean "not given" because
    // ParseArguments refuses an empty value, while here the absence of the option has to be told
    // apart from its text.
    std::optional<QString> substance;
    QString from, to, out;
    bool hasOut = false;
};

// Reads the arguments after the subcommand; the options a subcommand does not take are
// usage errors.
bool ParseArguments(const QStringList& args, const QStringList& allowed, bool takesFiles, Arguments* a, QString* why)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // The option's name without an attached value: "--from=2024-01-01" gives "--from", which
        // is what the allowed list holds and what the messages quote. An argument without "=" is
        // its own name.
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        // This is the one place that ties options to a subcommand. The steps below try every
        // option whatever the subcommand is, so without this test "history list --out=x.csv" would
        // be accepted and the option silently dropped. Arguments without the double dash pass
        // through and are judged at the end of the loop.
        if (arg.startsWith(QLatin1String("--")) && !allowed.contains(name)) {
            *why = QCoreApplication::translate("Cli", "неизвестный параметр %1").arg(name);
            return false;
        }
        // The index goes in by pointer because a value may stand in the argument after its option,
        // which must then not be read again as a file. arg and name were taken before that, so the
        // messages still quote the option itself.
        cli::OptionTaken taken = cli::TakeHistoryOption(args, &i, &a->history, false);
        QString value;
        if (taken == cli::OptionTaken::No) {
            for (const auto& [option, target] :
                 {std::pair{QStringLiteral("--from"), &a->from}, std::pair{QStringLiteral("--to"), &a->to},
                  std::pair{QStringLiteral("--out"), &a->out}}) {
                // The first option that answers anything but No ends the search, a missing value
                // included. Going on would overwrite that answer with the No of the next option.
                taken = cli::TakeValueOption(args, &i, option, target);
                if (taken != cli::OptionTaken::No) {
                    if (option == QLatin1String("--out"))
                        a->hasOut = true;
                    // "--from=" names the option but gives it nothing. Left as taken, it would
                    // look later just like an option that was not given, and the export would run
                    // without the bound.
                    if (target->isEmpty())
                        taken = cli::OptionTaken::MissingValue;
                    break;
                }
            }
        }
        if (taken == cli::OptionTaken::No) {
            taken = cli::TakeValueOption(args, &i, QStringLiteral("--substance"), &value);
            if (taken == cli::OptionTaken::Yes)
                a->substance = value;
        }
        if (taken == cli::OptionTaken::MissingValue) {
            *why = QCoreApplication::translate("Cli", "после %1 нужно значение").arg(name);
            return false;
        }
        if (taken == cli::OptionTaken::Yes)
            continue;
        // Options with a single dash reach this point since the allowed list is asked only about
        // "--". They are refused even where files are taken, so a file named "-a.txt" has to be
        // passed as "./-a.txt".
        if (!takesFiles || arg.startsWith(QLatin1Char('-'))) {
            *why = QCoreApplication::translate("Cli", "лишний аргумент %1").arg(arg);
            return false;
        }
        a->files.append(arg);
    }
    return true;
}

// Adds the files one by one, all under the one instrument in choice. A file that cannot be read
// does not stop those after it, but a failure of the history does. The exit code is BadFile as
// soon as one file was unreadable or was read only in part, even if records were added.
int RunImport(const Arguments& a)
{
    if (a.files.isEmpty())
        return cli::UsageError(QStringLiteral("history import"),
                               QCoreApplication::translate("Cli", "не указан ни один файл"));
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), a.history);
    int exitCode = cli::Done;
    // On success this sets exitCode to Done, so it has to come before the loop, which only ever
    // changes the code to BadFile. A later good file therefore cannot hide an earlier bad one.
    const auto history = cli::OpenChosenHistory(QStringLiteral("history import"), choice, a.history,
                                                HistoryDatabase::Access::ReadWrite, &exitCode);
    if (!history)
        return exitCode;
    AdditionCounts total;
    for (const QString& file : a.files) {
        InputTable table;
        QString error;
        bool stoppedEarly = false;
        // A false result means there is no table to add. Reading that broke off part of the way
        // returns true with stoppedEarly set, and error then holds the reason, which is reported
        // below.
        if (!ReadInputTable(file, &table, &error, &stoppedEarly)) {
            cli::PrintError(kCommand, error);
            exitCode = cli::BadFile;
            continue;
        }
        // The records before a line that is not one are still added: nothing read is lost.
        if (stoppedEarly) {
            cli::PrintError(kCommand, error);
            exitCode = cli::BadFile;
        }
        AdditionCounts counts;
        const HistoryStatus status =
            AddToHistory(*history, choice.instrument, FileSource(file), BatchOfTable(table.rows, table.raw), &counts);
        if (!status.Ok()) {
            cli::PrintError(kCommand, QStringLiteral("%1: %2").arg(file, status.message));
            // Unlike an unreadable file, this ends the run: the same history would have to take
            // the remaining files too. The files before this one have already been reported, and
            // the totals are not printed.
            return cli::BadFile;
        }
        total.fresh += counts.fresh;
        total.known += counts.known;
        total.repeats += counts.repeats;
        // Lines that were not records are mentioned only when there are some; otherwise this part
        // of the message is empty. With 5 new and 2 known records and nothing else to tell, the
        // line reads "a.txt: новых 5, уже известных 2 (прибор X)".
        const QString left = counts.notRecords == 0
            ? QString()
            : QCoreApplication::translate("Cli", ", строк без даты и времени (не записи) пропущено: %1")
                  .arg(counts.notRecords);
        cli::PrintText(QCoreApplication::translate("Cli", "%1: новых %2, уже известных %3%4%5 (прибор %6)")
                           .arg(file)
                           .arg(counts.fresh)
                           .arg(counts.known)
                           .arg(RepeatsText(counts), left, choice.instrument)
                       + u'\n');
    }
    if (a.files.size() > 1)
        cli::PrintText(QCoreApplication::translate("Cli", "всего: новых %1, уже известных %2%3")
                           .arg(total.fresh)
                           .arg(total.known)
                           .arg(RepeatsText(total))
                       + u'\n');
    std::fflush(stdout);
    return exitCode;
}

// Keeps a table cell visible when there is nothing to show, such as the first and last record of
// an instrument without any.
QString Dash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

// Reads both lists before printing anything, so a failure of either leaves only the error message
// and no half-printed listing.
int RunList(const Arguments& a)
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), a.history);
    int exitCode = cli::Done;
    const auto history = cli::OpenChosenHistory(QStringLiteral("history list"), choice, a.history,
                                                HistoryDatabase::Access::ReadOnly, &exitCode);
    if (!history)
        return exitCode;
    std::vector<InstrumentSummary> instruments;
    std::vector<AdditionSummary> additions;
    HistoryStatus status = ListInstruments(*history, &instruments);
    // Asked only after the first list succeeded, so that status keeps the first failure instead of
    // being overwritten by a later success.
    if (status.Ok())
        status = ListAdditions(*history, &additions);
    if (!status.Ok()) {
        cli::PrintError(kCommand, status.message);
        return cli::BadFile;
    }
    // choice.location can be dereferenced here because OpenChosenHistory returns null when there
    // is no location, and that case has already returned.
    cli::PrintText(QCoreApplication::translate("Cli", "История: %1").arg(PrintableName(choice.location->Display()))
                   + QStringLiteral("\n\n"));
    QList<QStringList> rows{
        {QCoreApplication::translate("Cli", "Прибор"), QCoreApplication::translate("Cli", "Записей"),
         QCoreApplication::translate("Cli", "Первая"), QCoreApplication::translate("Cli", "Последняя"),
         QCoreApplication::translate("Cli", "Вне календаря")}};
    for (const InstrumentSummary& i : instruments)
        rows.append({PrintableName(i.name), QString::number(i.records), Dash(PrintableName(i.first)),
                     Dash(PrintableName(i.last)), QString::number(i.offCalendar)});
    // One flag for each column, in the order of the header row; it is set for the columns that
    // hold counts. A column added to the rows needs its flag here as well.
    cli::PrintTextTable(rows, {false, true, false, false, true});
    cli::PrintText(QStringLiteral("\n"));
    rows = {{QCoreApplication::translate("Cli", "Добавлено"), QCoreApplication::translate("Cli", "Прибор"),
             QCoreApplication::translate("Cli", "Новых"), QCoreApplication::translate("Cli", "Известных"),
             QCoreApplication::translate("Cli", "Источник")}};
    for (const AdditionSummary& s : additions) {
        // The stored time is shown in the local zone. Text that does not parse as an ISO date is
        // shown as it is stored, so the addition still appears in the list.
        const QDateTime when = QDateTime::fromString(s.addedAt, Qt::ISODate);
        rows.append({when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : s.addedAt,
                     PrintableName(s.instrument), QString::number(s.fresh), QString::number(s.known),
                     PrintableName(s.source)});
    }
    cli::PrintTextTable(rows, {false, false, true, true, false});
    if (instruments.empty())
        cli::PrintText(QCoreApplication::translate("Cli", "В истории пока нет записей.") + u'\n');
    std::fflush(stdout);
    return cli::Done;
}

// Checks everything that can be refused cheaply first (the bounds, then the history, then the row
// limit of the output format) and only then queries records. Rows are gathered in memory in full
// before WriteTableOutput gets them, so a failed query writes no table.
int RunExport(const Arguments& a)
{
    RecordFilter filter;
    // Takes the instrument from the command line and not choice.instrument, which import uses.
    // Without the option the filter stays open and the export covers every instrument in the
    // history.
    filter.instrument = a.history.instrument;
    filter.substance = a.substance;
    // Both bounds go through the same steps, each paired with the filter field it fills and the
    // end of the range it stands for. A bound that was not given leaves its field unset. This runs
    // before the history is opened, so a mistyped bound is a usage error whatever state the
    // history is in.
    for (const auto& [option, text, target, end] : {std::tuple{"--from", &a.from, &filter.from, BoundEnd::Start},
                                                    std::tuple{"--to", &a.to, &filter.to, BoundEnd::End}}) {
        if (text->isEmpty())
            continue;
        QString error;
        const std::optional<DateTimeFields> bound = cli::ReadBoundOption(option, *text, end, &error);
        if (!bound)
            return cli::UsageError(QStringLiteral("history export"), error);
        *target = CalendarKeyOf(*bound);
    }
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), a.history);
    int exitCode = cli::Done;
    const auto history = cli::OpenChosenHistory(QStringLiteral("history export"), choice, a.history,
                                                HistoryDatabase::Access::ReadOnly, &exitCode);
    if (!history)
        return exitCode;
    std::vector<InstrumentSummary> instruments;
    HistoryStatus status = ListInstruments(*history, &instruments);
    if (!status.Ok()) {
        cli::PrintError(kCommand, status.message);
        return cli::BadFile;
    }
    if (filter.instrument && std::none_of(instruments.begin(), instruments.end(), [&](const InstrumentSummary& i) {
            return i.name == *filter.instrument;
        }))
        cli::PrintError(
            kCommand,
            QCoreApplication::translate("Cli", "в истории нет прибора «%1»").arg(PrintableName(*filter.instrument)));
    // A file that cannot hold the records is refused before they are read. The counts
    // kept with the instruments are exact without a filter of time or substance; with
    // one, the writer refuses what does not fit before it writes anything.
    if (!a.out.isEmpty()) {
        // The format, and with it the row limit, follows from the name of the output file. An
        // empty name skips this whole check.
        const tablefile::TableFormat& format = tablefile::FormatOf(TableFileKindOf(a.out));
        qint64 records = 0;
        for (const InstrumentSummary& i : instruments) {
            if (!filter.instrument || i.name == *filter.instrument)
                records += i.records;
        }
        // The header takes a row too, hence the 1: with a limit of 100 rows, 99 records fit
        // exactly, while 100 records need 101 rows and are refused. A maxRows of zero or less
        // turns the check off.
        if (format.maxRows > 0 && !filter.substance && !filter.HasTimeRange() && records + 1 > format.maxRows) {
            cli::PrintError(kCommand,
                            QCoreApplication::translate("Cli", "%1 не записан: %2")
                                .arg(a.out,
                                     CannotCreateMessage(a.out,
                                                         QStringLiteral("The history holds %1 records for "
                                                                        "it; %2 holds at most %3 rows.")
                                                             .arg(records)
                                                             .arg(QLatin1String(format.rowsHolder))
                                                             .arg(format.maxRows))));
            return cli::BadFile;
        }
    }
    // The header is put in once here, and each QueryRecords call below appends to the same rows.
    TableRows rows{HeaderRow()};
    // With an instrument named, or at most one in the history, there is a single time line and no
    // label column. An empty history also comes this way.
    if (filter.instrument || instruments.size() < 2) {
        status = QueryRecords(*history, filter, SystemDecimalPoint(), &rows);
        if (!status.Ok()) {
            cli::PrintError(kCommand, status.message);
            return cli::BadFile;
        }
        return cli::WriteTableOutput(kCommand, a.out, rows) ? cli::Done : cli::BadFile;
    }
    // Several instruments: one time line each, never one of them all, each record
    // labelled with its instrument in a fourth column.
    QStringList labels{QStringLiteral("Прибор")};  // a file's header, as HeaderRow: never translated
    for (const InstrumentSummary& instrument : instruments) {
        // A copy for each instrument, so the time bounds and the substance apply to all of them
        // and only the instrument changes.
        RecordFilter one = filter;
        one.instrument = instrument.name;
        // Marks where this instrument's rows begin, to keep labels exactly as long as rows. At
        // first both hold just the header. If the first instrument adds 3 rows, before is 1 and
        // rows.size() is 4, so three labels follow and both lists hold 4. An instrument with no
        // matching records adds neither rows nor labels.
        const size_t before = rows.size();
        status = QueryRecords(*history, one, SystemDecimalPoint(), &rows);
        if (!status.Ok()) {
            cli::PrintError(kCommand, status.message);
            return cli::BadFile;
        }
        for (size_t r = before; r < rows.size(); ++r)
            labels.append(instrument.name);
    }
    return cli::WriteTableOutput(kCommand, a.out, rows, &labels) ? cli::Done : cli::BadFile;
}

// Exits with Done only when the check ran and found no problems. Damage that was found and a check
// that could not run both give BadFile; the first prints its report, the second an error message.
int RunCheck(const Arguments& a)
{
    const QString command = QStringLiteral("history check");
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), a.history);
    if (!choice.location) {
        // A location that came from the command line and cannot be used is the caller's mistake,
        // so the usage is shown with it. In the other case only the reason is printed.
        if (a.history.database)
            return cli::UsageError(command, choice.error);
        cli::PrintError(command, choice.error);
        return cli::BadFile;
    }
    // Connected without judging the schema: a history of any version is checked.
    HistoryStatus status;
    const auto history = HistoryDatabase::Connect(*choice.location, HistoryDatabase::Access::ReadOnly, &status);
    if (history && !history->Connected()) {
        cli::PrintError(command,
                        QCoreApplication::translate("Cli", "истории %1 нет: в неё ещё ничего не добавлено")
                            .arg(choice.location->Display()));
        return cli::BadFile;
    }
    HistoryCheckResult result;
    // When Connect returned null, status already holds its error and must stay as it is; the test
    // below then covers a failed connection and a failed check alike.
    if (history)
        status = CheckHistoryStorage(*history, &result);
    if (!status.Ok()) {
        cli::PrintError(command, status.message);
        return cli::BadFile;
    }
    QString text = QCoreApplication::translate("Cli", "История: %1").arg(PrintableName(choice.location->Display()))
        + u'\n' + QCoreApplication::translate("Cli", "Проверка: %1").arg(result.method) + u'\n';
    for (const QString& problem : result.problems)
        text += PrintableName(problem) + u'\n';
    text += result.problems.isEmpty()
        ? QCoreApplication::translate("Cli", "Повреждений не найдено.")
        : QCoreApplication::translate("Cli", "История повреждена: найдено нарушений %1.").arg(result.problems.size());
    cli::PrintText(text + u'\n');
    std::fflush(stdout);
    return result.problems.isEmpty() ? cli::Done : cli::BadFile;
}

}  // namespace

// Settles the subcommand and any request for help first, then parses the options with the list
// that subcommand allows. Mistakes in the arguments end in UsageError, and the Run functions start
// only with arguments that parsed.
int cli::RunHistory(const QStringList& args)
{
    if (args.isEmpty())
        return UsageError(kCommand,
                          QCoreApplication::translate("Cli", "не указана подкоманда: import, list, export или check"));
    const QString sub = args.first();
    const QStringList rest = args.mid(1);
    const bool known = sub == QLatin1String("import") || sub == QLatin1String("list") || sub == QLatin1String("export")
        || sub == QLatin1String("check");
    // An unknown subcommand falls back to plain "history", so that "history foo --help" prints the
    // help of history.
    const QString command = known ? kCommand + u' ' + sub : kCommand;
    // Comes before the unknown subcommand and the options are judged, so help is given even when
    // the rest of the line is wrong. It is looked for anywhere after the subcommand, including a
    // place where an option's value would stand.
    if (sub == QLatin1String("--help") || sub == QLatin1String("-h") || rest.contains(QLatin1String("--help"))
        || rest.contains(QLatin1String("-h"))) {
        PrintHelp(command);
        return Done;
    }
    if (!known)
        return UsageError(kCommand, QCoreApplication::translate("Cli", "неизвестная подкоманда history «%1»").arg(sub));
    Arguments a;
    QString why;
    const QString db = QStringLiteral("--db");
    if (sub == QLatin1String("import")) {
        if (!ParseArguments(rest, {db, QStringLiteral("--instrument")}, true, &a, &why))
            return UsageError(command, why);
        return RunImport(a);
    }
    // Both cover the whole history, so neither takes an instrument.
    if (sub == QLatin1String("list") || sub == QLatin1String("check")) {
        if (!ParseArguments(rest, {db}, false, &a, &why))
            return UsageError(command, why);
        return sub == QLatin1String("list") ? RunList(a) : RunCheck(a);
    }
    // Only export can get this far: unknown names were refused above, and the other three have
    // returned.
    if (!ParseArguments(rest,
                        {db, QStringLiteral("--instrument"), QStringLiteral("--substance"), QStringLiteral("--from"),
                         QStringLiteral("--to"), QStringLiteral("--out")},
                        false, &a, &why))
        return UsageError(command, why);
    if (a.hasOut && a.out.isEmpty())
        return UsageError(command, QCoreApplication::translate("Cli", "после --out нужно имя файла"));
    return RunExport(a);
}
