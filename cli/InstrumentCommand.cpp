// gasarchive-cli instrument: the instrument registry kept in the history. add and set
// write what an instrument is, calibrate and bump record its calibrations and bump
// tests, list shows every instrument with its last addition, its record count and when
// its calibration is due (overdue marked), show one instrument with all its entries.
#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/HistoryInput.h"
#include "cli/HistoryOptions.h"
#include "cli/TableOutput.h"
#include "cli/TextTable.h"
#include "common/DateTimeText.h"
#include "history/HistoryDatabase.h"
#include "history/InstrumentRegistry.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>

// Named: the command line's sources are compiled together (a unity build), and each
// command has its own Arguments.
namespace cli::instrument_command {

const QString kCommand = QStringLiteral("instrument");

// One set of fields serves all the subcommands. ParseArguments fills only what the chosen one
// accepts, so the rest stay empty, and RunWrite checks that calibrate and bump got what they need.
struct Arguments {
    QString name;
    HistoryOverrides history;
    InstrumentDetails details;
    QString date, due, by, certificate, gas;
    // Empty until --pass or --fail is met, which lets RunWrite tell a missing outcome from a
    // failed test.
    std::optional<bool> passed;
};

// What each subcommand takes besides --db: whether a NAME, and its value options.
struct Subcommand {
    const char* name;
    bool takesName;
    // Only options that carry a value belong here; the bare flags --pass and --fail are handled in
    // ParseArguments itself.
    QStringList options;
};

// The one list of valid subcommands: RunInstrument looks names up in it and ParseArguments takes
// its rules from the entry found. Being static, it outlives the call, so RunInstrument can keep a
// pointer to an entry.
const std::vector<Subcommand>& Subcommands()
{
    static const std::vector<Subcommand> subcommands = {
        {"add", true, {"--model", "--serial", "--notes"}},
        {"set", true, {"--model", "--serial", "--notes"}},
        {"list", false, {}},
        {"show", true, {}},
        {"calibrate", true, {"--date", "--due", "--by", "--certificate"}},
        {"bump", true, {"--date", "--gas", "--by"}},
    };
    return subcommands;
}

// Walks the arguments after the subcommand and sorts each into a flag, the history address, a
// value option or the NAME. The two Take functions may move i onto a value, so that value is never
// looked at as an argument of its own. An option given twice keeps its last value. On false, *why
// holds the reason for the user.
bool ParseArguments(const QStringList& args, const Subcommand& sub, Arguments* a, QString* why)
{
    const bool bump = qstrcmp(sub.name, "bump") == 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // The part before the first "=", so "--date=2025-03-01" and "--date" both give "--date"
        // for the lookups below. The value is still cut from the whole argument, and may itself
        // contain "=".
        const QString option = arg.section(QLatin1Char('='), 0, 0);
        // Compared as a whole argument, so "--pass=1" is no flag and ends as an unknown option.
        // With both flags given, the later one counts.
        if (bump && (arg == QLatin1String("--pass") || arg == QLatin1String("--fail"))) {
            a->passed = arg == QLatin1String("--pass");
            continue;
        }
        // Only --db is passed on. TakeHistoryOption would also take --instrument, but here the
        // instrument is the NAME, so --instrument falls through and is refused as unknown.
        if (option == QLatin1String("--db")) {
            if (cli::TakeHistoryOption(args, &i, &a->history, false) == cli::OptionTaken::MissingValue) {
                *why = QCoreApplication::translate("Cli", "после %1 нужно значение").arg(option);
                return false;
            }
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            if (!sub.options.contains(option)) {
                *why = QCoreApplication::translate("Cli", "неизвестный параметр %1").arg(option);
                return false;
            }
            QString value;
            // The answer cannot be No, because option was cut from this very argument; anything
            // but Yes means the value is missing at the end of the line.
            if (cli::TakeValueOption(args, &i, option, &value) != cli::OptionTaken::Yes) {
                *why = QCoreApplication::translate("Cli", "после %1 нужно значение").arg(option);
                return false;
            }
            // Two tables because the targets differ in type: the details are optional strings,
            // which keep an option left out apart from one given an empty value, while the others
            // are plain strings. An option added to Subcommands needs an entry in one of them too,
            // or its value is read and then dropped.
            const std::pair<const char*, std::optional<QString>*> details[] = {
                {"--model", &a->details.model}, {"--serial", &a->details.serial}, {"--notes", &a->details.notes}};
            const std::pair<const char*, QString*> texts[] = {{"--date", &a->date},
                                                              {"--due", &a->due},
                                                              {"--by", &a->by},
                                                              {"--certificate", &a->certificate},
                                                              {"--gas", &a->gas}};
            for (const auto& [name, target] : details)
                if (option == QLatin1String(name))
                    *target = value;
            for (const auto& [name, target] : texts)
                if (option == QLatin1String(name))
                    *target = value;
            continue;
        }
        // A bare word is the NAME, once and only where the subcommand takes one: "show A B" stops
        // at B, and "list A" at A. A single-dash word such as "-x" is refused here as well.
        if (!sub.takesName || !a->name.isNull() || arg.startsWith(QLatin1Char('-'))) {
            *why = QCoreApplication::translate("Cli", "лишний аргумент %1").arg(arg);
            return false;
        }
        a->name = arg;
    }
    // Trimming serves the test only: a name of nothing but spaces is refused, while an accepted
    // one is kept exactly as typed.
    if (sub.takesName && a->name.trimmed().isEmpty()) {
        *why = QCoreApplication::translate("Cli", "не указано имя прибора");
        return false;
    }
    return true;
}

// A date of the command line: YYYY-MM-DD or DD.MM.YYYY.
bool ReadDate(const QString& option, const QString& text, QDate* date, QString* why)
{
    const std::optional<DateTimeFields> f = ReadTimeBound(text, BoundEnd::Start);
    // The parser also reads times, so a date must come back with its time at zero. That alone
    // would let "2025-03-01 00:00" through, hence the search for a colon.
    if (!f || f->hour != 0 || f->minute != 0 || f->second != 0 || text.contains(u':')) {
        *why = QCoreApplication::translate("Cli", "%1: «%2» — не дата; ожидается YYYY-MM-DD или DD.MM.YYYY")
                   .arg(option, text);
        return false;
    }
    *date = QDate(f->year, f->month, f->day);
    return true;
}

// An invalid QDate, which is also what a default-made one is, stands for a date not known and
// shows as "-".
QString DateText(const QDate& date) { return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("-"); }

// Turns a stored ISO time into local time to the minute. Qt takes an ISO text without an offset or
// a "Z" as local already, so the shift depends on the text carrying one. Text that cannot be read
// as a time is shown unchanged, and an empty one as "-".
QString LocalTime(const QString& utc)
{
    const QDateTime when = QDateTime::fromString(utc, Qt::ISODate);
    if (utc.isEmpty())
        return QStringLiteral("-");
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : utc;
}

// "2025-03-01", with a mark when it is past.
QString DueText(const InstrumentInfo& info)
{
    QString text = DateText(info.calibrationDue);
    // Overdue is judged against the computer's local date at the moment of printing, so the same
    // history can gain the mark from one day to the next.
    if (info.CalibrationOverdue(QDate::currentDate()))
        text += QCoreApplication::translate("Cli", " (просрочена)");
    return text;
}

// Opens the history the options and settings.ini name; null with *exitCode after the
// reason went to standard error.
std::unique_ptr<HistoryDatabase> OpenHistory(const QString& sub, const HistoryOverrides& overrides,
                                             HistoryDatabase::Access access, int* exitCode)
{
    return cli::OpenChosenHistory(kCommand + u' ' + sub, ChooseHistory(SettingsFilePath(), overrides), overrides,
                                  access, exitCode);
}

// Turns a history status into an exit code: a failure prints its message and gives BadFile,
// whatever its cause.
int Report(const HistoryStatus& status)
{
    if (status.Ok())
        return cli::Done;
    cli::PrintError(kCommand, status.message);
    return cli::BadFile;
}

// Prints one row per instrument. The history is opened read-only, so asking for a list of a SQLite
// history that does not exist is an error and creates nothing.
int RunList(const Arguments& a)
{
    int exitCode = cli::Done;
    const auto history = OpenHistory(QStringLiteral("list"), a.history, HistoryDatabase::Access::ReadOnly, &exitCode);
    if (!history)
        return exitCode;
    std::vector<InstrumentInfo> infos;
    if (const HistoryStatus status = ReadInstrumentInfos(*history, &infos); !status.Ok())
        return Report(status);
    QList<QStringList> rows{
        {QCoreApplication::translate("Cli", "Прибор"), QCoreApplication::translate("Cli", "Модель"),
         QCoreApplication::translate("Cli", "Заводской номер"), QCoreApplication::translate("Cli", "Записей"),
         QCoreApplication::translate("Cli", "Последнее добавление"), QCoreApplication::translate("Cli", "Поверка до")}};
    for (const InstrumentInfo& i : infos) {
        rows.append({i.name, i.model.isEmpty() ? QStringLiteral("-") : i.model,
                     i.serial.isEmpty() ? QStringLiteral("-") : i.serial, QString::number(i.records),
                     LocalTime(i.lastAddition), DueText(i)});
    }
    // One flag per column, in the order of the header; only the record count is aligned right, as
    // a number.
    cli::PrintTextTable(rows, {false, false, false, true, false, false});
    // An empty registry is no error: the header is printed alone, this sentence follows, and the
    // exit code stays Done.
    if (infos.empty())
        cli::PrintText(QCoreApplication::translate("Cli", "В истории пока нет приборов.") + u'\n');
    std::fflush(stdout);
    return cli::Done;
}

// Prints one instrument as label and value lines, then its calibrations and its bump tests as two
// tables. A section without entries still shows its heading and column names.
int RunShow(const Arguments& a)
{
    int exitCode = cli::Done;
    const auto history = OpenHistory(QStringLiteral("show"), a.history, HistoryDatabase::Access::ReadOnly, &exitCode);
    if (!history)
        return exitCode;
    std::optional<InstrumentInfo> info;
    if (const HistoryStatus status = ReadInstrumentInfo(*history, a.name, &info); !status.Ok())
        return Report(status);
    // A good status with no info means the read worked but the name is not there. That is told
    // apart from a failed read in its message, though both end as BadFile.
    if (!info) {
        cli::PrintError(kCommand,
                        QCoreApplication::translate("Cli", "в истории %1 нет прибора «%2»")
                            .arg(history->Location().Display(), a.name));
        return cli::BadFile;
    }
    const auto dash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    QList<QStringList> facts{
        {QCoreApplication::translate("Cli", "Прибор:"), info->name},
        {QCoreApplication::translate("Cli", "Модель:"), dash(info->model)},
        {QCoreApplication::translate("Cli", "Заводской номер:"), dash(info->serial)},
        {QCoreApplication::translate("Cli", "Заметки:"), dash(info->notes)},
        {QCoreApplication::translate("Cli", "Записей:"), QString::number(info->records)},
        {QCoreApplication::translate("Cli", "Последнее добавление:"), LocalTime(info->lastAddition)},
        {QCoreApplication::translate("Cli", "Последняя поверка:"), DateText(info->lastCalibration)},
        {QCoreApplication::translate("Cli", "Поверка до:"), DueText(*info)},
    };
    for (const QStringList& fact : facts)
        cli::PrintText(fact[0] + u' ' + fact[1] + u'\n');
    cli::PrintText(u'\n' + QCoreApplication::translate("Cli", "Поверки:") + u'\n');
    QList<QStringList> rows{{QCoreApplication::translate("Cli", "Дата"), QCoreApplication::translate("Cli", "До"),
                             QCoreApplication::translate("Cli", "Кто"),
                             QCoreApplication::translate("Cli", "Свидетельство")}};
    for (const Calibration& c : info->calibrations)
        rows.append({DateText(c.done), DateText(c.due), dash(c.by), dash(c.certificate)});
    cli::PrintTextTable(rows, {false, false, false, false});
    cli::PrintText(u'\n' + QCoreApplication::translate("Cli", "Проверки срабатывания:") + u'\n');
    // The same variable is replaced whole, so no calibration rows carry over into the bump test
    // table.
    rows = {{QCoreApplication::translate("Cli", "Дата"), QCoreApplication::translate("Cli", "Газ"),
             QCoreApplication::translate("Cli", "Итог"), QCoreApplication::translate("Cli", "Кто")}};
    for (const BumpTest& b : info->bumpTests)
        rows.append({DateText(b.done), dash(b.gas),
                     b.passed ? QCoreApplication::translate("Cli", "пройдена")
                              : QCoreApplication::translate("Cli", "не пройдена"),
                     dash(b.by)});
    cli::PrintTextTable(rows, {false, false, false, false});
    std::fflush(stdout);
    return cli::Done;
}

// Carries out the four subcommands that change the history. The arguments are checked before it is
// opened, so a usage error never touches the database; after that, one registry call does the
// write and its status decides between the success line and Report.
int RunWrite(const QString& sub, const Arguments& a)
{
    const QString command = kCommand + u' ' + sub;
    Calibration calibration;
    BumpTest bump;
    QString why;
    // calibrate and bump share --date and --by, so both records are filled here and only the one
    // that belongs to the subcommand is written below.
    if (sub == QLatin1String("calibrate") || sub == QLatin1String("bump")) {
        if (a.date.isEmpty())
            return cli::UsageError(command, QCoreApplication::translate("Cli", "не указана дата (--date)"));
        // The first bad date ends the check and why describes it. --due may be left out, which
        // leaves an invalid date; for bump it is always empty, since ParseArguments refuses the
        // option there.
        if (!ReadDate(QStringLiteral("--date"), a.date, &calibration.done, &why)
            || (!a.due.isEmpty() && !ReadDate(QStringLiteral("--due"), a.due, &calibration.due, &why)))
            return cli::UsageError(command, why);
        calibration.by = bump.by = a.by;
        calibration.certificate = a.certificate;
        bump.done = calibration.done;
        bump.gas = a.gas;
    }
    if (sub == QLatin1String("bump")) {
        if (!a.passed)
            return cli::UsageError(command, QCoreApplication::translate("Cli", "не указан итог: --pass или --fail"));
        if (a.gas.trimmed().isEmpty())
            return cli::UsageError(command, QCoreApplication::translate("Cli", "не указан газ (--gas)"));
        bump.passed = *a.passed;
    }
    int exitCode = cli::Done;
    const auto history = OpenHistory(sub, a.history, HistoryDatabase::Access::ReadWrite, &exitCode);
    if (!history)
        return exitCode;
    HistoryStatus status;
    // Holds the success text with its %1 still open; the name is put in only after the write has
    // succeeded.
    QString done;
    if (sub == QLatin1String("add")) {
        status = AddInstrument(*history, a.name, a.details);
        done = QCoreApplication::translate("Cli", "прибор «%1» добавлен");
    } else if (sub == QLatin1String("set")) {
        status = SetInstrument(*history, a.name, a.details);
        done = QCoreApplication::translate("Cli", "прибор «%1» изменён");
    } else if (sub == QLatin1String("calibrate")) {
        status = AddCalibration(*history, a.name, calibration);
        done = QCoreApplication::translate("Cli", "поверка прибора «%1» записана");
    } else {
        // Stands for bump. RunInstrument sends everything except list and show to this method, so
        // another writing subcommand needs a branch of its own before this one.
        status = AddBumpTest(*history, a.name, bump);
        done = QCoreApplication::translate("Cli", "проверка срабатывания прибора «%1» записана");
    }
    if (!status.Ok())
        return Report(status);
    cli::PrintText(done.arg(a.name) + u'\n');
    std::fflush(stdout);
    return cli::Done;
}

}  // namespace cli::instrument_command

// Finds the subcommand in the table, answers a call for help, parses the remaining arguments by
// the entry's rules and then runs it. Every way out returns an exit code.
int cli::RunInstrument(const QStringList& args)
{
    if (args.isEmpty())
        return UsageError(
            instrument_command::kCommand,
            QCoreApplication::translate("Cli", "не указана подкоманда: add, set, list, show, calibrate или bump"));
    const QString subName = args.first();
    const QStringList rest = args.mid(1);
    const instrument_command::Subcommand* sub = nullptr;
    for (const instrument_command::Subcommand& s : instrument_command::Subcommands())
        if (subName == QLatin1String(s.name))
            sub = &s;
    // Messages and help go by the full name, such as "instrument add", once the subcommand is
    // known, and by "instrument" alone otherwise.
    const QString command = sub ? instrument_command::kCommand + u' ' + subName : instrument_command::kCommand;
    // Comes before the unknown-name check and the parsing: "instrument --help" names no table
    // entry, and "instrument add --help" has no NAME, yet both must show help.
    if (subName == QLatin1String("--help") || subName == QLatin1String("-h") || rest.contains(QLatin1String("--help"))
        || rest.contains(QLatin1String("-h"))) {
        PrintHelp(command);
        return Done;
    }
    if (!sub)
        return UsageError(instrument_command::kCommand,
                          QCoreApplication::translate("Cli", "неизвестная подкоманда instrument «%1»").arg(subName));
    instrument_command::Arguments a;
    QString why;
    if (!instrument_command::ParseArguments(rest, *sub, &a, &why))
        return UsageError(command, why);
    if (subName == QLatin1String("list"))
        return instrument_command::RunList(a);
    if (subName == QLatin1String("show"))
        return instrument_command::RunShow(a);
    return instrument_command::RunWrite(subName, a);
}
