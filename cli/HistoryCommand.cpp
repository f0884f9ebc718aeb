// gasarchive-cli history: the archive history kept across downloads. import adds files
// (each one addition, records already known left out), list shows the instruments and
// the additions, export writes records in date-time order as a table.
#include "cli/Commands.h"
#include "cli/HistoryOptions.h"
#include "cli/TableOutput.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "history/HistoryAdd.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/HistoryQuery.h"
#include "settings/SettingsStore.h"
#include "tablefile/InputTable.h"

#include <QDateTime>

#include <cstdio>

namespace {

const char* const kHistoryUsage =
    "Usage: gasarchive-cli history import FILE... [--instrument NAME] [--db URL]\n"
    "       gasarchive-cli history list [--db URL]\n"
    "       gasarchive-cli history export [--instrument NAME] [--substance NAME] [--from T] [--to T]\n"
    "                                     [--out FILE] [--db URL]\n"
    "\n"
    "  import   add .tx1 or .csv tables, 65,536-byte archive images or texts of archive\n"
    "           lines; a record the history already holds for the instrument (same\n"
    "           date-time, substance and concentration with its marks) is not stored\n"
    "           again. Prints how many records of each file were new and how many known.\n"
    "  list     the instruments with their record counts and time spans, and every\n"
    "           addition (when, from what, how many new and known)\n"
    "  export   the records in date-time order as a table (header row first); records\n"
    "           whose date-time is off the calendar come last, and never in a time range\n"
    "\n"
    "  --db URL          sqlite:PATH (or a bare path) or\n"
    "                    postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME;\n"
    "                    default: settings.ini's [History] Database, else\n"
    "                    ~/.local/share/GasArchive/history.sqlite\n"
    "  --instrument NAME default: [History] Instrument, else [type] ulo; export: all\n"
    "  --substance NAME  only this substance (its name exactly)\n"
    "  --from T, --to T  T is YYYY-MM-DD or YYYY-MM-DD HH:MM:SS (or DD.MM.YYYY[ HH:MM:SS]);\n"
    "                    both ends inclusive\n"
    "  --out FILE        .tx1, .csv or .xlsx by its ending; default: standard output\n"
    "Exit codes: 0 done, 2 usage, 5 a file or the history cannot be read or written.\n";

const QString kCommand = QStringLiteral("history");

int UsageError(const QString& why)
{
    if (!why.isEmpty())
        cli::PrintError(kCommand, why);
    std::fputs(kHistoryUsage, stderr);
    return cli::Usage;
}

struct Arguments {
    QStringList files;
    HistoryOverrides history;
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
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        if (arg.startsWith(QLatin1String("--")) && !allowed.contains(name)) {
            *why = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        cli::OptionTaken taken = cli::TakeHistoryOption(args, &i, &a->history, false);
        QString value;
        if (taken == cli::OptionTaken::No) {
            for (const auto& [option, target] :
                 {std::pair{QStringLiteral("--from"), &a->from}, std::pair{QStringLiteral("--to"), &a->to},
                  std::pair{QStringLiteral("--out"), &a->out}}) {
                taken = cli::TakeValueOption(args, &i, option, target);
                if (taken != cli::OptionTaken::No) {
                    if (option == QLatin1String("--out"))
                        a->hasOut = true;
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
            *why = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        if (taken == cli::OptionTaken::Yes)
            continue;
        if (!takesFiles || arg.startsWith(QLatin1Char('-'))) {
            *why = QStringLiteral("unexpected argument %1").arg(arg);
            return false;
        }
        a->files.append(arg);
    }
    return true;
}

// Opens the history the options and settings.ini name. Null after the reason went to
// standard error.
std::unique_ptr<HistoryDatabase> OpenHistory(const HistoryChoice& choice, HistoryDatabase::Access access)
{
    if (!choice.location) {
        cli::PrintError(kCommand, choice.error);
        return nullptr;
    }
    HistoryStatus status;
    auto history = HistoryDatabase::Open(*choice.location, access, &status);
    if (!history)
        cli::PrintError(kCommand, status.message);
    return history;
}

int RunImport(const Arguments& a)
{
    if (a.files.isEmpty())
        return UsageError(QStringLiteral("import needs at least one file"));
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), a.history);
    const auto history = OpenHistory(choice, HistoryDatabase::Access::ReadWrite);
    if (!history)
        return cli::BadFile;
    int exitCode = cli::Done;
    AdditionCounts total;
    for (const QString& file : a.files) {
        InputTable table;
        QString error;
        bool stoppedEarly = false;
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
            return cli::BadFile;
        }
        total.fresh += counts.fresh;
        total.known += counts.known;
        const QString left = counts.notRecords == 0
            ? QString()
            : QStringLiteral(", %1 rows left out (no date-time, so no record)").arg(counts.notRecords);
        std::printf("%s: %lld new, %lld already known%s (instrument %s)\n", file.toLocal8Bit().constData(),
                    static_cast<long long>(counts.fresh), static_cast<long long>(counts.known),
                    left.toLocal8Bit().constData(), choice.instrument.toLocal8Bit().constData());
    }
    if (a.files.size() > 1)
        std::printf("total: %lld new, %lld already known\n", static_cast<long long>(total.fresh),
                    static_cast<long long>(total.known));
    std::fflush(stdout);
    return exitCode;
}

// Columns padded to their widest cell, as `ports` prints them.
void PrintColumns(const QList<QStringList>& rows)
{
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[c] + 2) : row[c];
        std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    }
}

QString Dash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

int RunList(const Arguments& a)
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), a.history);
    const auto history = OpenHistory(choice, HistoryDatabase::Access::ReadOnly);
    if (!history)
        return cli::BadFile;
    std::vector<InstrumentSummary> instruments;
    std::vector<AdditionSummary> additions;
    HistoryStatus status = ListInstruments(*history, &instruments);
    if (status.Ok())
        status = ListAdditions(*history, &additions);
    if (!status.Ok()) {
        cli::PrintError(kCommand, status.message);
        return cli::BadFile;
    }
    std::printf("History: %s\n\n", choice.location->Display().toLocal8Bit().constData());
    QList<QStringList> rows{{QStringLiteral("INSTRUMENT"), QStringLiteral("RECORDS"), QStringLiteral("FIRST"),
                             QStringLiteral("LAST"), QStringLiteral("OFF-CALENDAR")}};
    for (const InstrumentSummary& i : instruments)
        rows.append({i.name, QString::number(i.records), Dash(i.first), Dash(i.last), QString::number(i.offCalendar)});
    PrintColumns(rows);
    std::fputs("\n", stdout);
    rows = {{QStringLiteral("ADDED"), QStringLiteral("INSTRUMENT"), QStringLiteral("NEW"), QStringLiteral("KNOWN"),
             QStringLiteral("SOURCE")}};
    for (const AdditionSummary& s : additions) {
        const QDateTime when = QDateTime::fromString(s.addedAt, Qt::ISODate);
        rows.append({when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : s.addedAt,
                     s.instrument, QString::number(s.fresh), QString::number(s.known), s.source});
    }
    PrintColumns(rows);
    if (instruments.empty())
        std::fputs("The history holds no records yet.\n", stdout);
    std::fflush(stdout);
    return cli::Done;
}

int RunExport(const Arguments& a)
{
    RecordFilter filter;
    filter.instrument = a.history.instrument;
    filter.substance = a.substance;
    for (const auto& [text, target, end] :
         {std::tuple{&a.from, &filter.from, false}, std::tuple{&a.to, &filter.to, true}}) {
        if (text->isEmpty())
            continue;
        *target = ParseTimeBound(*text, end);
        if (!*target)
            return UsageError(QStringLiteral("not a date or date-time: \"%1\" (YYYY-MM-DD[ HH:MM:SS] or "
                                             "DD.MM.YYYY[ HH:MM:SS])")
                                  .arg(*text));
    }
    HistoryOverrides overrides = a.history;
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), overrides);
    const auto history = OpenHistory(choice, HistoryDatabase::Access::ReadOnly);
    if (!history)
        return cli::BadFile;
    TableRows rows{HeaderRow()};
    const HistoryStatus status = QueryRecords(*history, filter, SystemDecimalPoint(), &rows);
    if (!status.Ok()) {
        cli::PrintError(kCommand, status.message);
        return cli::BadFile;
    }
    if (rows.size() == 1 && filter.instrument) {
        std::vector<InstrumentSummary> instruments;
        if (ListInstruments(*history, &instruments).Ok()
            && std::none_of(instruments.begin(), instruments.end(),
                            [&](const InstrumentSummary& i) { return i.name == *filter.instrument; }))
            cli::PrintError(kCommand,
                            QStringLiteral("the history holds no instrument named \"%1\"").arg(*filter.instrument));
    }
    return cli::WriteTableOutput(kCommand, a.out, rows) ? cli::Done : cli::BadFile;
}

}  // namespace

int cli::RunHistory(const QStringList& args)
{
    if (args.isEmpty())
        return UsageError(QString());
    const QString sub = args.first();
    const QStringList rest = args.mid(1);
    if (sub == QLatin1String("--help") || sub == QLatin1String("-h") || rest.contains(QLatin1String("--help"))
        || rest.contains(QLatin1String("-h"))) {
        std::fputs(kHistoryUsage, stdout);
        return Done;
    }
    Arguments a;
    QString why;
    const QString db = QStringLiteral("--db");
    if (sub == QLatin1String("import")) {
        if (!ParseArguments(rest, {db, QStringLiteral("--instrument")}, true, &a, &why))
            return UsageError(why);
        return RunImport(a);
    }
    if (sub == QLatin1String("list")) {
        if (!ParseArguments(rest, {db}, false, &a, &why))
            return UsageError(why);
        return RunList(a);
    }
    if (sub == QLatin1String("export")) {
        if (!ParseArguments(rest,
                            {db, QStringLiteral("--instrument"), QStringLiteral("--substance"),
                             QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--out")},
                            false, &a, &why))
            return UsageError(why);
        if (a.hasOut && a.out.isEmpty())
            return UsageError(QStringLiteral("--out needs a file name"));
        return RunExport(a);
    }
    return UsageError(QStringLiteral("unknown history command '%1'").arg(sub));
}
