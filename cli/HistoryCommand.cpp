// gasarchive-cli history: the archive history kept across downloads. import adds files
// (each one addition, records already known left out), list shows the instruments and
// the additions, export writes records in date-time order as a table.
#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/HistoryOptions.h"
#include "cli/TableOutput.h"
#include "cli/TextTable.h"
#include "cli/TimeBounds.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "history/HistoryAdd.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "settings/SettingsStore.h"
#include "tablefile/InputTable.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const QString kCommand = QStringLiteral("history");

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
            *why = QCoreApplication::translate("Cli", "неизвестный параметр %1").arg(name);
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
            *why = QCoreApplication::translate("Cli", "после %1 нужно значение").arg(name);
            return false;
        }
        if (taken == cli::OptionTaken::Yes)
            continue;
        if (!takesFiles || arg.startsWith(QLatin1Char('-'))) {
            *why = QCoreApplication::translate("Cli", "лишний аргумент %1").arg(arg);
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
    auto history = OpenHistoryDatabase(*choice.location, access, &status);
    if (!history)
        cli::PrintError(kCommand, status.message);
    return history;
}

int RunImport(const Arguments& a)
{
    if (a.files.isEmpty())
        return cli::UsageError(QStringLiteral("history import"),
                               QCoreApplication::translate("Cli", "не указан ни один файл"));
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
            : QCoreApplication::translate("Cli", ", строк без даты и времени (не записи) пропущено: %1")
                  .arg(counts.notRecords);
        cli::PrintText(QCoreApplication::translate("Cli", "%1: новых %2, уже известных %3%4 (прибор %5)")
                           .arg(file)
                           .arg(counts.fresh)
                           .arg(counts.known)
                           .arg(left, choice.instrument)
                       + u'\n');
    }
    if (a.files.size() > 1)
        cli::PrintText(
            QCoreApplication::translate("Cli", "всего: новых %1, уже известных %2").arg(total.fresh).arg(total.known)
            + u'\n');
    std::fflush(stdout);
    return exitCode;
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
    cli::PrintText(QCoreApplication::translate("Cli", "История: %1").arg(choice.location->Display())
                   + QStringLiteral("\n\n"));
    QList<QStringList> rows{
        {QCoreApplication::translate("Cli", "Прибор"), QCoreApplication::translate("Cli", "Записей"),
         QCoreApplication::translate("Cli", "Первая"), QCoreApplication::translate("Cli", "Последняя"),
         QCoreApplication::translate("Cli", "Вне календаря")}};
    for (const InstrumentSummary& i : instruments)
        rows.append({i.name, QString::number(i.records), Dash(i.first), Dash(i.last), QString::number(i.offCalendar)});
    cli::PrintTextTable(rows, {false, true, false, false, true});
    cli::PrintText(QStringLiteral("\n"));
    rows = {{QCoreApplication::translate("Cli", "Добавлено"), QCoreApplication::translate("Cli", "Прибор"),
             QCoreApplication::translate("Cli", "Новых"), QCoreApplication::translate("Cli", "Известных"),
             QCoreApplication::translate("Cli", "Источник")}};
    for (const AdditionSummary& s : additions) {
        const QDateTime when = QDateTime::fromString(s.addedAt, Qt::ISODate);
        rows.append({when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : s.addedAt,
                     s.instrument, QString::number(s.fresh), QString::number(s.known), s.source});
    }
    cli::PrintTextTable(rows, {false, false, true, true, false});
    if (instruments.empty())
        cli::PrintText(QCoreApplication::translate("Cli", "В истории пока нет записей.") + u'\n');
    std::fflush(stdout);
    return cli::Done;
}

int RunExport(const Arguments& a)
{
    RecordFilter filter;
    filter.instrument = a.history.instrument;
    filter.substance = a.substance;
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
                            QCoreApplication::translate("Cli", "в истории нет прибора «%1»").arg(*filter.instrument));
    }
    return cli::WriteTableOutput(kCommand, a.out, rows) ? cli::Done : cli::BadFile;
}

}  // namespace

int cli::RunHistory(const QStringList& args)
{
    if (args.isEmpty())
        return UsageError(kCommand,
                          QCoreApplication::translate("Cli", "не указана подкоманда: import, list или export"));
    const QString sub = args.first();
    const QStringList rest = args.mid(1);
    const bool known = sub == QLatin1String("import") || sub == QLatin1String("list") || sub == QLatin1String("export");
    const QString command = known ? kCommand + u' ' + sub : kCommand;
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
    if (sub == QLatin1String("list")) {
        if (!ParseArguments(rest, {db}, false, &a, &why))
            return UsageError(command, why);
        return RunList(a);
    }
    if (!ParseArguments(rest,
                        {db, QStringLiteral("--instrument"), QStringLiteral("--substance"), QStringLiteral("--from"),
                         QStringLiteral("--to"), QStringLiteral("--out")},
                        false, &a, &why))
        return UsageError(command, why);
    if (a.hasOut && a.out.isEmpty())
        return UsageError(command, QCoreApplication::translate("Cli", "после --out нужно имя файла"));
    return RunExport(a);
}
