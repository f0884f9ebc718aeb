/*
 * Builds the help and usage texts of the command line from a static table of commands and prints
 * them. A command name is looked up in the table, and small builders turn its entry into text:
 * they translate, put in the format lists, wrap and align, and those that make whole lines end
 * them with a newline so that the pieces can simply be joined. A name without an entry falls back
 * to general text. Help that was asked for goes to standard output, while a usage error goes to
 * standard error and hands the exit code back to the caller.
 */
#include "cli/Help.h"

#include "cli/Commands.h"
#include "cli/TableOutput.h"
#include "tablefile/TableFormats.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace cli {

namespace {

// Option names, metavariables, synopses and examples are the command line's own words:
// they stay as they are in every language. Only the explanations are translated.
struct Option {
    // Read as Latin-1, so it has to stay ASCII. In a list of subcommands it is the bare second
    // word, such as "import", from which UsageOf builds the name to look up.
    const char* names;    // "--port NAME", "IN"
    // Source text marked with QT_TRANSLATE_NOOP; the translation is fetched only when the help is
    // printed, after the program has had the chance to install a translator.
    const char* meaning;  // its meaning and default, translated
};

// One entry of the help. The initializer_list members do not own their elements: the arrays behind
// them live as long as the table only because the table is initialised with them in place. An
// entry filled later by assignment from a braced list would be left pointing at dead arrays.
struct CommandHelp {
    // The exact key that Find compares, with one blank between a command and its subcommand.
    const char* command;   // "download", "history import"
    // ASCII, like the option names. Its lines are printed as they are broken here and are not
    // wrapped to the width.
    const char* synopsis;  // after "gasarchive-cli COMMAND "; '\n' breaks a long one
    // UsageOf prints it as a second line of usage, with the command's name in front again.
    const char* more;      // a second form (stats --history), or null
    const char* summary;   // what the command does, translated
    // Printed in this order, so the order of the entry is the order the reader sees.
    std::initializer_list<Option> options;
    const char* note;  // a paragraph after the options, or null
    // The codes this command's help explains; each needs a text in ExitCodeMeaning.
    std::initializer_list<int> exitCodes;
    // Read as UTF-8, unlike the names and synopses, because some examples hold Cyrillic arguments.
    const char* example;  // a whole command line
    // Empty by default, so that entries of plain commands can leave it out. Each name listed here
    // must have a table entry of its own under "command subcommand", because UsageOf uses the
    // result of that lookup without a test.
    std::initializer_list<Option> subcommands = {};
};

// Must equal the literal "Help" in the QT_TRANSLATE_NOOP marks. The marks need a literal for Qt's
// extraction tool, so they cannot use this constant; if the two differed, lookups would miss and
// the help would appear in the source language.
const char* const kContext = "Help";

// Texts that name table formats take the lists from the format list, so the help never
// falls behind it: {read} the formats read, {write} those written, {all} every one,
// {all-and} the same joined with "и", {default} the format of any other ending, and
// {unread} a remark on those only written.

// The same option explained the same way wherever it appears.
const char* const kOut =
    QT_TRANSLATE_NOOP("Help", "записать таблицу в FILE: {write} по окончанию имени; по умолчанию — стандартный вывод");
// Shared by the analysis commands stats, episodes and report. The decode, convert and history
// import entries word their inputs differently and have texts of their own.
const char* const kInput =
    QT_TRANSLATE_NOOP("Help", "таблица {read}, образ архива (65 536 байт) или текст строк архива");
const char* const kSubstance =
    QT_TRANSLATE_NOOP("Help", "только строки этого вещества (регистр букв не важен); по умолчанию все вещества");
// The optional time is written with the blank inside the bracket, as in "DD.MM.YYYY[ HH:MM[:SS]]";
// Words relies on the bracket at the end of a word to keep such a form on one line. The history
// export entry has its own wording of the same forms, so a change of the accepted dates touches
// both.
const char* const kFrom = QT_TRANSLATE_NOOP("Help",
                                            "только строки не раньше T; T — YYYY-MM-DD, YYYY-MM-DD HH:MM[:SS] или "
                                            "DD.MM.YYYY[ HH:MM[:SS]]; по умолчанию с начала");
const char* const kTo = QT_TRANSLATE_NOOP(
    "Help", "только строки не позже T (включительно; дата без времени — весь день); по умолчанию до конца");
// Used by stats and report only; episodes has no --shift.
const char* const kShift = QT_TRANSLATE_NOOP("Help",
                                             "смены, за которые считается средневзвешенное за 8 часов, например "
                                             "08:00-20:00 (смена через полночь относится к дню, в который "
                                             "начинается); по умолчанию [Analysis] Shift из settings.ini, иначе "
                                             "календарные сутки");
const char* const kJson = QT_TRANSLATE_NOOP("Help", "вывести JSON вместо таблицы");
const char* const kFromHistory = QT_TRANSLATE_NOOP("Help", "брать записи из истории архива вместо IN");
// Here the name selects records to read, whereas kInstrumentOwn explains the name under which
// records are stored. The same option therefore has two texts.
const char* const kHistoryInstrument =
    QT_TRANSLATE_NOOP("Help",
                      "с --history: записи этого прибора; по умолчанию каждый прибор истории отдельно "
                      "(в JSON у каждого вещества ключ instrument): показания двух приборов — две разные "
                      "линии времени");
// The short text for the analysis commands, where --db matters only together with --history; it
// sends the reader to the history help for the forms of the address.
const char* const kHistoryDb = QT_TRANSLATE_NOOP("Help",
                                                 "с --history: история архива (как в history); по умолчанию "
                                                 "[History] Database из settings.ini");
const char* const kHelp = QT_TRANSLATE_NOOP("Help", "показать эту справку");
// Used by the history and instrument commands. The download entry repeats the address forms, the
// default path and the password advice in a longer text of its own, so a change here usually
// belongs there too.
const char* const kDb = QT_TRANSLATE_NOOP("Help",
                                          "история архива: sqlite:PATH (или просто путь) или "
                                          "postgresql://USER@HOST[:PORT]/DBNAME; по умолчанию "
                                          "[History] Database из settings.ini, иначе "
                                          "~/.local/share/GasArchive/history.sqlite. Пароль — в PGPASSWORD "
                                          "или ~/.pgpass: адрес в командной строке виден в ps");
// For the two commands that add records, download and history import.
const char* const kInstrumentOwn =
    QT_TRANSLATE_NOOP("Help",
                      "прибор, к которому относятся записи в истории; по умолчанию [History] Instrument, "
                      "иначе [type] ulo из settings.ini");

// The help of each command and, under a two-word name, of each subcommand. Find takes the first
// entry whose name matches exactly, so order does not matter but a repeated name would hide the
// later entry. A new top-level command also needs a line in ProgramHelp, which does not read this
// table. The entries of history and instrument describe the whole group, and their usage lines are
// taken from the entries of their subcommands.
const CommandHelp kCommands[] = {
    {"download",
     "[--port NAME] [--baud N] [--retries N] [--out FILE] [--raw FILE]\n[--dtr 0|1] [--rts 0|1] [--trace FILE] "
     "[--instrument NAME]\n[--db URL] [--no-history] [--history-required]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Считывает весь архив прибора через последовательный порт, декодирует его в таблицу и "
                       "добавляет полное считывание в историю архива. Ход считывания и сообщения выводятся в "
                       "стандартный поток ошибок."),
     {{"--port NAME",
       QT_TRANSLATE_NOOP("Help",
                         "порт: имя COMn или путь к устройству (/dev/ttyUSB0, постоянное имя адаптера "
                         "/dev/serial/by-id/...); по умолчанию [Port] Addr из settings.ini")},
      {"--baud N",
       QT_TRANSLATE_NOOP("Help",
                         "скорость линии, бит/с; по умолчанию [Port] BaudRate из settings.ini, "
                         "иначе 9600")},
      {"--retries N",
       QT_TRANSLATE_NOOP("Help",
                         "сколько раз переспросить повреждённый блок; по умолчанию [Port] Retries "
                         "из settings.ini, иначе 0. Молчание прибора не переспрашивается")},
      {"--dtr 0|1",
       QT_TRANSLATE_NOOP("Help",
                         "1 — держать линию DTR поднятой всё считывание (кабель, который берёт от неё "
                         "питание), 0 — опущенной; по умолчанию [Port] Dtr из settings.ini, иначе опущена")},
      {"--rts 0|1", QT_TRANSLATE_NOOP("Help", "то же для линии RTS; по умолчанию [Port] Rts из settings.ini")},
      {"--trace FILE",
       QT_TRANSLATE_NOOP("Help",
                         "записать в FILE обмен с прибором для службы поддержки: настройки порта, каждый "
                         "запрос и ответ в шестнадцатеричном виде с отметкой времени в миллисекундах; по "
                         "умолчанию [Port] Trace из settings.ini, иначе не записывается")},
      {"--out FILE", kOut},
      {"--raw FILE",
       QT_TRANSLATE_NOOP("Help",
                         "записать принятый образ архива (65 536 байт) в FILE; по умолчанию не "
                         "записывается")},
      {"--instrument NAME", kInstrumentOwn},
      {"--db URL",
       QT_TRANSLATE_NOOP("Help",
                         "история, в которую добавляется полное считывание: sqlite:PATH или "
                         "postgresql://USER@HOST[:PORT]/DBNAME; по умолчанию [History] "
                         "Database из settings.ini, иначе ~/.local/share/GasArchive/history.sqlite. "
                         "Названная история пишется и при [History] Enabled=0. Адрес проверяется до "
                         "считывания. Пароль — в PGPASSWORD или ~/.pgpass: адрес в командной строке "
                         "виден в ps")},
      {"--no-history", QT_TRANSLATE_NOOP("Help", "не добавлять считывание в историю")},
      {"--history-required",
       QT_TRANSLATE_NOOP("Help",
                         "история обязательна (для сценариев): историю, в которую нельзя писать, "
                         "сообщить до считывания, а неудавшуюся запись после него — кодом 5")},
      {"-h, --help", kHelp}},
     QT_TRANSLATE_NOOP("Help",
                       "Историю, которую не удалось записать, сообщает одна строка в стандартном потоке ошибок; "
                       "код завершения считывания от этого не меняется (с --history-required — 5). Ctrl-C "
                       "останавливает считывание, когда "
                       "ответ прибора, который уже в пути, принят; принятое всё равно записывается (код 130). "
                       "Второй Ctrl-C завершает программу сразу."),
     {Done, Usage, SetupFailure, WrongLength, BadFile, Interrupted},
     "gasarchive-cli download --port /dev/ttyUSB0 --baud 115200 --out week.xlsx"},

    {"decode",
     "ARCHIVE [--out FILE]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Декодирует сохранённый архив в таблицу, строку за строкой, так же, как окно программы "
                       "после считывания."),
     {{"ARCHIVE",
       QT_TRANSLATE_NOOP("Help",
                         "образ архива (65 536 байт, как его пишет download --raw) или текстовый файл "
                         "строк архива: 16 шестнадцатеричных цифр в строке; строка «System info» "
                         "закрывает архив")},
      {"--out FILE", kOut},
      {"-h, --help", kHelp}},
     QT_TRANSLATE_NOOP("Help",
                       "Строки до первой строки, которая не является записью, записываются всё равно; код "
                       "завершения тогда 5."),
     {Done, Usage, BadFile},
     "gasarchive-cli decode archive.bin --out table.csv"},

    {"convert",
     "IN OUT",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Переводит таблицу из одного формата в другой по окончаниям имён: {all} "
                       "(любое другое окончание — {default})."),
     {{"IN", QT_TRANSLATE_NOOP("Help", "таблица {read}{unread}")},
      {"OUT",
       QT_TRANSLATE_NOOP("Help",
                         "записываемая таблица {write}; заменяется целиком, при ошибке "
                         "остаётся прежней")},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli convert week.tx1 week.xlsx"},

    {"ports",
     "[--all]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Перечисляет последовательные порты: имя (для адаптера USB — его постоянное имя "
                       "/dev/serial/by-id/..., иначе COMn), устройство, адаптер, идентификаторы USB и "
                       "открывается ли порт сейчас, а если нет — почему и какая программа его держит. В порты "
                       "ничего не посылается, settings.ini не меняется."),
     {{"--all",
       QT_TRANSLATE_NOOP("Help",
                         "показать и узлы устройств, которые не являются последовательными портами "
                         "(запасные ttyS ядра), и таймер задержки каждого адаптера FTDI; по умолчанию "
                         "они не показываются")},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage},
     "gasarchive-cli ports --all"},

    {"stats",
     "IN [--substance NAME] [--from T] [--to T] [--shift HH:MM-HH:MM] [--json]",
     "--history [--instrument NAME] [--db URL] [--substance NAME]\n[--from T] [--to T] [--shift HH:MM-HH:MM] [--json]",
     QT_TRANSLATE_NOOP("Help",
                       "Показатели каждого вещества за период: измерения, отказы, минимум, максимум, среднее, "
                       "измерения с отметками порогов, эпизоды, первое и последнее измерение, наибольшее среднее "
                       "за любые 15 минут (stel15_max, с какого времени — stel15_at), средневзвешенное за 8 часов "
                       "каждой смены (twa8: сумма концентрации на время за смену, делённая на 8 ч) и наибольшее из "
                       "них (twa8_max, twa8_at), часы с измерениями и часы отказов; в JSON ещё пределы, единица и "
                       "показатели каждой смены."),
     {{"IN", kInput},
      {"--substance NAME", kSubstance},
      {"--from T", kFrom},
      {"--to T", kTo},
      {"--shift HH:MM-HH:MM", kShift},
      {"--json", kJson},
      {"--history", kFromHistory},
      {"--instrument NAME", kHistoryInstrument},
      {"--db URL", kHistoryDb},
      {"-h, --help", kHelp}},
     QT_TRANSLATE_NOOP("Help",
                       "Измерение держит своё значение до следующей строки того же вещества, не дольше 10 минут, "
                       "отказ так же держит время отказа; время отказа и время без данных входят в средние нулём. "
                       "Значения строятся по всем строкам и обрезаются периодом, так что измерение перед --from "
                       "входит в период своим остатком. Пределы ([Limits] ВЕЩЕСТВО=A;B;C: за 8 часов, за 15 "
                       "минут, потолок; одно число — предел за 8 часов) и единицы ([Units]) берутся из "
                       "settings.ini. Строки, которые не являются ни измерением, ни отказом, считаются "
                       "пропущенными."),
     {Done, Usage, BadFile},
     "gasarchive-cli stats week.tx1 --from 2024-03-01 --to 2024-03-07 --json"},

    {"episodes",
     "IN [--substance NAME] [--from T] [--to T] [--json]",
     "--history [--instrument NAME] [--db URL] [--substance NAME]\n[--from T] [--to T] [--json]",
     QT_TRANSLATE_NOOP("Help",
                       "Эпизоды превышения порогов: серии подряд идущих измерений одного вещества с отметкой "
                       "порога 1 или 2. Серию прерывает измерение без отметки, отказ или промежуток больше "
                       "10 минут между строками вещества. Для каждого эпизода — уровень (наибольшая отметка), "
                       "начало и конец, длительность, пик и число измерений."),
     {{"IN", kInput},
      {"--substance NAME", kSubstance},
      {"--from T", kFrom},
      {"--to T", kTo},
      {"--json", kJson},
      {"--history", kFromHistory},
      {"--instrument NAME", kHistoryInstrument},
      {"--db URL", kHistoryDb},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli episodes week.tx1 --json"},

    {"report",
     "IN --out FILE.pdf [--substance NAME] [--from T] [--to T] [--shift HH:MM-HH:MM]\n[--operator TEXT] "
     "[--location TEXT] [--task TEXT]",
     "--history [--instrument NAME] [--db URL] --out FILE.pdf\n[--substance NAME] [--from T] [--to T] "
     "[--shift HH:MM-HH:MM]\n[--operator TEXT] [--location TEXT] [--task TEXT]",
     QT_TRANSLATE_NOOP("Help",
                       "Записывает анализ таблицы отчётом PDF (A4, векторный): прибор, оператор, место и "
                       "задание, период, смены, время составления с часовым поясом; пределы с их видами и "
                       "единицы (разделы [Limits] и [Units] settings.ini); для каждого вещества график по его "
                       "данным и показатели смен; показатели за период, эпизоды и пояснения. Значение выше "
                       "предела своего вида отмечено знаком ▲, жирным и красным. Страницы пронумерованы "
                       "«Страница N из M»."),
     {{"IN", kInput},
      {"--out FILE.pdf",
       QT_TRANSLATE_NOOP("Help",
                         "записываемый файл PDF (обязателен); заменяется целиком, при ошибке "
                         "остаётся прежним")},
      {"--substance NAME", kSubstance},
      {"--from T", kFrom},
      {"--to T", kTo},
      {"--shift HH:MM-HH:MM", kShift},
      {"--operator TEXT",
       QT_TRANSLATE_NOOP("Help", "кто измерял; без параметра — как в последнем отчёте окна (раздел [Report])")},
      {"--location TEXT", QT_TRANSLATE_NOOP("Help", "место измерений; без параметра — из раздела [Report]")},
      {"--task TEXT", QT_TRANSLATE_NOOP("Help", "задание или цель измерений; без параметра — из раздела [Report]")},
      {"--history", kFromHistory},
      {"--instrument NAME", kHistoryInstrument},
      {"--db URL", kHistoryDb},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli report week.tx1 --out week.pdf --operator Ivanov --location \"Shop 3\""},

    {"history",
     "import FILE... [--instrument NAME] [--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "История архива, которая хранится между считываниями: прибор держит только последние "
                       "8 191 записей, и каждое считывание перекрывает предыдущее. Запись, которая уже есть, "
                       "повторно не сохраняется. Пароль PostgreSQL в адресе виден другим пользователям "
                       "(ps): держите его в переменной PGPASSWORD или в файле ~/.pgpass. Другие адреса вида "
                       "слово:/… — ошибка использования; чтение несуществующей истории SQLite ничего не создаёт."),
     {{"--instrument NAME", QT_TRANSLATE_NOOP("Help", "прибор (см. справку подкоманды)")},
      {"--substance NAME", QT_TRANSLATE_NOOP("Help", "export: только это вещество (имя в точности)")},
      {"--from T, --to T", QT_TRANSLATE_NOOP("Help", "export: только записи этого периода, оба конца включительно")},
      {"--out FILE", QT_TRANSLATE_NOOP("Help", "export: {write}; по умолчанию — стандартный вывод")},
      {"--db URL", kDb},
      {"-h, --help", kHelp}},
     QT_TRANSLATE_NOOP("Help", "Справка подкоманды: gasarchive-cli history SUBCOMMAND --help"),
     {Done, Usage, BadFile},
     "gasarchive-cli history list",
     {{"import", QT_TRANSLATE_NOOP("Help", "добавить в историю таблицы, образы архива и тексты строк архива")},
      {"list", QT_TRANSLATE_NOOP("Help", "показать приборы в истории и все добавления")},
      {"export", QT_TRANSLATE_NOOP("Help", "записать записи истории таблицей в порядке даты и времени")},
      {"check", QT_TRANSLATE_NOOP("Help", "проверить, не повреждено ли хранилище истории")}}},

    {"history import",
     "FILE... [--instrument NAME] [--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Добавляет записи файлов в историю архива. Запись, которая у прибора уже есть (те же дата "
                       "и время, вещество и концентрация с отметками), повторно не сохраняется, так что "
                       "перекрывающиеся файлы можно добавлять в любом порядке. Каждый файл добавляется одной "
                       "транзакцией. Для каждого файла выводится, сколько записей новых и сколько уже известных."),
     {{"FILE...",
       QT_TRANSLATE_NOOP("Help",
                         "таблица {read}, образ архива или текст строк архива; файлов может "
                         "быть несколько")},
      {"--instrument NAME", kInstrumentOwn},
      {"--db URL", kDb},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli history import old/*.tx1 --instrument ULO-1"},

    {"history list",
     "[--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Показывает приборы в истории с числом записей и охватываемым временем, затем все "
                       "добавления: когда, для какого прибора, сколько записей новых и сколько уже известных, "
                       "откуда (порт и скорость или имя файла)."),
     {{"--db URL", kDb}, {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli history list --db sqlite:/srv/gas/history.sqlite"},

    {"history export",
     "[--instrument NAME] [--substance NAME] [--from T] [--to T]\n[--out FILE] [--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Записывает записи истории таблицей в порядке даты и времени, строка заголовка первой. "
                       "Записи, дата которых вне календаря, идут последними и в период не попадают."),
     {{"--instrument NAME", QT_TRANSLATE_NOOP("Help", "только записи этого прибора; по умолчанию всех приборов")},
      {"--substance NAME",
       QT_TRANSLATE_NOOP("Help", "только записи этого вещества (имя в точности); по умолчанию все")},
      {"--from T",
       QT_TRANSLATE_NOOP("Help",
                         "только записи не раньше T; T — YYYY-MM-DD[ HH:MM[:SS]] или DD.MM.YYYY[ HH:MM[:SS]]; по "
                         "умолчанию с первой")},
      {"--to T",
       QT_TRANSLATE_NOOP("Help",
                         "только записи не позже T (включительно; дата без времени — весь день); по "
                         "умолчанию до последней")},
      {"--out FILE", kOut},
      {"--db URL", kDb},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli history export --from 2024-03-01 --to 2024-03-31 --out march.csv"},

    {"history check",
     "[--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Читает всё хранилище истории и ничего не меняет. SQLite: PRAGMA integrity_check и "
                       "foreign_key_check. PostgreSQL: все строки таблиц истории читаются целиком, а если в базе "
                       "установлено расширение amcheck — ещё и каждый индекс проверяется bt_index_check. "
                       "Найденные нарушения выводятся по одному в строке; код 5, если они есть."),
     {{"--db URL", kDb}, {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli history check --db sqlite:/srv/gas/history.sqlite"},
    // The instrument registry, kept in the history.
    {"instrument",
     "add NAME [--model TEXT] [--serial TEXT] [--notes TEXT]\n[--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Реестр приборов в истории архива: что это за прибор (модель, заводской номер, заметки), "
                       "его поверки и проверки срабатывания. Имя прибора — то, под которым его записи хранятся в "
                       "истории."),
     {{"--model TEXT", QT_TRANSLATE_NOOP("Help", "add, set: модель прибора")},
      {"--serial TEXT", QT_TRANSLATE_NOOP("Help", "add, set: заводской номер")},
      {"--notes TEXT", QT_TRANSLATE_NOOP("Help", "add, set: заметки")},
      {"--date DATE", QT_TRANSLATE_NOOP("Help", "calibrate, bump: дата, YYYY-MM-DD или DD.MM.YYYY")},
      {"--due DATE", QT_TRANSLATE_NOOP("Help", "calibrate: дата следующей поверки")},
      {"--by WHO", QT_TRANSLATE_NOOP("Help", "calibrate, bump: кто выполнил")},
      {"--certificate NUMBER", QT_TRANSLATE_NOOP("Help", "calibrate: номер свидетельства о поверке")},
      {"--gas GAS", QT_TRANSLATE_NOOP("Help", "bump: газ проверки")},
      {"--pass, --fail", QT_TRANSLATE_NOOP("Help", "bump: проверка пройдена или нет")},
      {"--db URL", kDb},
      {"-h, --help", kHelp}},
     QT_TRANSLATE_NOOP("Help", "Справка подкоманды: gasarchive-cli instrument SUBCOMMAND --help"),
     {Done, Usage, BadFile},
     "gasarchive-cli instrument list",
     {{"add", QT_TRANSLATE_NOOP("Help", "добавить прибор в реестр")},
      {"set", QT_TRANSLATE_NOOP("Help", "изменить модель, заводской номер или заметки прибора")},
      {"list", QT_TRANSLATE_NOOP("Help", "показать приборы: последнее добавление, записи, срок поверки")},
      {"show", QT_TRANSLATE_NOOP("Help", "показать прибор со всеми поверками и проверками срабатывания")},
      {"calibrate", QT_TRANSLATE_NOOP("Help", "записать поверку прибора")},
      {"bump", QT_TRANSLATE_NOOP("Help", "записать проверку срабатывания прибора")}}},

    {"instrument add",
     "NAME [--model TEXT] [--serial TEXT] [--notes TEXT]\n[--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Добавляет прибор в реестр истории. Прибор, в историю которого уже добавлялись записи, в "
                       "реестре уже есть: его данные задаёт set."),
     {{"NAME", QT_TRANSLATE_NOOP("Help", "имя прибора, под которым хранятся его записи")},
      {"--model TEXT", QT_TRANSLATE_NOOP("Help", "модель прибора")},
      {"--serial TEXT", QT_TRANSLATE_NOOP("Help", "заводской номер")},
      {"--notes TEXT", QT_TRANSLATE_NOOP("Help", "заметки")},
      {"--db URL", kDb},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli instrument add ULO-1 --model \"УЛО-3\" --serial 1234"},

    {"instrument set",
     "NAME [--model TEXT] [--serial TEXT] [--notes TEXT]\n[--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help", "Изменяет данные прибора реестра; не названные параметры остаются как были."),
     {{"NAME", QT_TRANSLATE_NOOP("Help", "имя прибора")},
      {"--model TEXT", QT_TRANSLATE_NOOP("Help", "модель прибора")},
      {"--serial TEXT", QT_TRANSLATE_NOOP("Help", "заводской номер")},
      {"--notes TEXT", QT_TRANSLATE_NOOP("Help", "заметки")},
      {"--db URL", kDb},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli instrument set ULO-1 --notes \"цех 2\""},

    {"instrument list",
     "[--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Показывает приборы реестра: модель, заводской номер, число записей, когда записи "
                       "добавлялись последний раз и до какой даты действует поверка; просроченная поверка "
                       "отмечена."),
     {{"--db URL", kDb}, {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli instrument list --db sqlite:/srv/gas/history.sqlite"},

    {"instrument show",
     "NAME [--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help", "Показывает прибор реестра со всеми его поверками и проверками срабатывания."),
     {{"NAME", QT_TRANSLATE_NOOP("Help", "имя прибора")}, {"--db URL", kDb}, {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli instrument show ULO-1"},

    {"instrument calibrate",
     "NAME --date DATE [--due DATE] [--by WHO]\n[--certificate NUMBER] [--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help",
                       "Записывает поверку прибора. Дата следующей поверки последней записанной поверки — срок, "
                       "который показывает list; считывание прибора с просроченной поверкой пишет "
                       "предупреждение (считывание выполняется)."),
     {{"NAME", QT_TRANSLATE_NOOP("Help", "имя прибора")},
      {"--date DATE", QT_TRANSLATE_NOOP("Help", "дата поверки, YYYY-MM-DD или DD.MM.YYYY")},
      {"--due DATE", QT_TRANSLATE_NOOP("Help", "дата следующей поверки")},
      {"--by WHO", QT_TRANSLATE_NOOP("Help", "кто поверял")},
      {"--certificate NUMBER", QT_TRANSLATE_NOOP("Help", "номер свидетельства о поверке")},
      {"--db URL", kDb},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli instrument calibrate ULO-1 --date 2025-03-01 --due 2026-03-01 --certificate С-123"},

    {"instrument bump",
     "NAME --date DATE --gas GAS --pass|--fail [--by WHO]\n[--db URL]",
     nullptr,
     QT_TRANSLATE_NOOP("Help", "Записывает проверку срабатывания прибора поверочным газом."),
     {{"NAME", QT_TRANSLATE_NOOP("Help", "имя прибора")},
      {"--date DATE", QT_TRANSLATE_NOOP("Help", "дата проверки, YYYY-MM-DD или DD.MM.YYYY")},
      {"--gas GAS", QT_TRANSLATE_NOOP("Help", "газ проверки")},
      {"--pass, --fail", QT_TRANSLATE_NOOP("Help", "проверка пройдена или нет")},
      {"--by WHO", QT_TRANSLATE_NOOP("Help", "кто проверял")},
      {"--db URL", kDb},
      {"-h, --help", kHelp}},
     nullptr,
     {Done, Usage, BadFile},
     "gasarchive-cli instrument bump ULO-1 --date 2025-03-02 --gas ацетон --pass"},
};

// Returns the source text, not the translation: the caller passes it through Tr. A new exit code
// needs a case here and a place in exitCodes of each command that can return it, as well as in the
// list at the end of ProgramHelp.
const char* ExitCodeMeaning(int code)
{
    switch (code) {
    case Done: return QT_TRANSLATE_NOOP("Help", "готово");
    // Also what UsageError returns, so the text covers unknown commands, unknown options and bad
    // arguments alike.
    case Usage:
        return QT_TRANSLATE_NOOP("Help",
                                 "ошибка в командной строке: неизвестная команда или параметр, нет "
                                 "нужного аргумента или он неверен");
    // Of the commands in the table, only download lists this code, WrongLength and Interrupted,
    // the outcomes of talking to the instrument.
    case SetupFailure:
        return QT_TRANSLATE_NOOP("Help", "порт не открылся или не принял настройки: его нет, он занят, нет прав");
    case WrongLength: return QT_TRANSLATE_NOOP("Help", "ответ неверной длины, повреждённый ответ или нет ответа");
    // Shared by files and the history, which is why a download whose required history cannot be
    // written ends with it too. Help texts in the table quote this code as 5 and Interrupted as
    // 130, so changing either constant means changing those texts and their translations.
    case BadFile:
        return QT_TRANSLATE_NOOP("Help",
                                 "входной или выходной файл не читается, неверен или не записывается, "
                                 "или история архива недоступна");
    case Interrupted: return QT_TRANSLATE_NOOP("Help", "прервано (Ctrl-C)");
    default: return "";
    }
}

// The remark on formats that are only written, or nothing when every format is read.
QString UnreadRemark()
{
    using namespace tablefile;
    // The two calls must yield the same container, otherwise begin and end would not form a range.
    const bool any = std::any_of(TableFormats().begin(), TableFormats().end(), IsUnreadable);
    // The text starts with its own blank because the token follows {read} directly, as in
    // "{read}{unread}": with no such formats nothing is left behind, not even a blank. It is
    // translated directly and not through Tr, since Tr may call this function; a format token in
    // this text would make the two call each other without end.
    return any ? QCoreApplication::translate("Help", " (%1 только записываются, не читаются)")
                     .arg(FormatNameList(IsUnreadable, ListWord::And))
               : QString();
}

// Works on text that is already translated, so a translation may place the tokens wherever its
// grammar wants them, but must keep their spelling.
QString WithFormatLists(QString text)
{
    using namespace tablefile;
    // Texts without a brace skip the building of the lists below, which would otherwise be done
    // again for every short heading and option.
    if (!text.contains(u'{'))
        return text;
    // Tokens are matched with their closing brace, so {all} does not hit the start of {all-and}
    // and the order of the rows is free. {default} takes the first ending of the first format,
    // which requires that the format list is not empty, that its first format has an ending, and
    // that this format is the one used for unknown endings.
    const std::pair<const char*, QString> lists[] = {
        {"{read}", FormatEndingList(IsReadable, ListWord::Or)},
        {"{write}", FormatEndingList(IsWritable, ListWord::Or)},
        {"{all}", FormatEndingList(AnyFormat, ListWord::Or)},
        {"{all-and}", FormatEndingList(AnyFormat, ListWord::And)},
        {"{default}", QLatin1String(*TableFormats().front().endings.begin())},
        {"{unread}", UnreadRemark()},
    };
    // Each occurrence is replaced, and a token the text does not hold changes nothing. A token
    // missing from the table would reach the user as written, braces included.
    for (const auto& [token, list] : lists)
        text.replace(QLatin1String(token), list);
    return text;
}

// The path for texts kept as plain pointers: translation first, then the format lists, because the
// lookup needs the source text with its tokens unchanged. The literal must be marked with
// QT_TRANSLATE_NOOP where it is written, since the extraction tool cannot see through the pointer.
// Arguments such as %1 are filled in by the caller afterwards.
QString Tr(const char* text) { return WithFormatLists(QCoreApplication::translate(kContext, text)); }

// Counted in characters and applied by Wrapped alone: synopses and examples may run past it.
constexpr qsizetype kWidth = 79;

// The words of text, where a line may break: not inside an optional part
// ("YYYY-MM-DD[ HH:MM]") nor inside a number written in groups ("65 536").
QStringList Words(const QString& text)
{
    // A word ending in one to three digits with no digit before them: "65" and "(65" match, "2024"
    // does not, because its last three digits follow another digit.
    static const QRegularExpression digits(QStringLiteral("(^|\\D)\\d{1,3}$"));
    // A word beginning with a group of exactly three digits: "536" and "191" match, "15" is too
    // short, and "5000" fails because no word boundary follows its third digit.
    static const QRegularExpression group(QStringLiteral("^\\d{3}\\b"));
    QStringList words;
    // Splitting at blanks and skipping empty parts also reduces a run of blanks to one. A newline
    // is not a place to split: it would stay inside a word and upset the column count in Wrapped.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // Joins the word to the previous one when a break between them is not allowed.
        // "DD.MM.YYYY[" takes in "HH:MM[:SS]]", and "65" takes in "536". The test looks at the
        // joined word so far, so longer numbers work as well: "1" and "000" become "1 000", which
        // again ends in a group and accepts the next "000". The blank is put back, so the width of
        // a joined word includes it.
        if (!words.isEmpty()
            && (words.last().endsWith(u'[') || (digits.match(words.last()).hasMatch() && group.match(word).hasMatch())))
            words.last() += u' ' + word;
        else
            words.append(word);
    }
    return words;
}

// `text` broken into lines of at most kWidth characters at blanks, the first line after
// `lead` (already `indent` wide), the others indented by `indent` blanks.
QString Wrapped(const QString& lead, qsizetype indent, const QString& text)
{
    // The lead is trusted to be exactly indent wide, because the count starts from indent and not
    // from the size of lead; any other width would shift the right edge of the first line.
    QString out = lead;
    qsizetype column = indent;
    // True while the current line holds no word yet; it keeps the separating blank away from the
    // start of a line.
    bool first = true;
    for (const QString& word : Words(text)) {
        // The 1 stands for the blank before the word. With column at 70, a word of 8 characters
        // ends at 70 + 1 + 8 = 79 and stays, while one of 9 would reach 80 and moves down. A line
        // without a word is never broken, so a word longer than the whole space is printed past
        // the edge instead of leaving an empty line before it.
        if (!first && column + 1 + word.size() > kWidth) {
            // The blank at the break is dropped, so a line does not end in one.
            out += u'\n' + QString(indent, u' ');
            column = indent;
            first = true;
        }
        if (!first) {
            out += u' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    // Callers must not add a newline unless they want an empty line. Text without words gives just
    // the lead and the newline.
    return out + u'\n';
}

// One synopsis under a heading `lead` wide: its continuation lines line up after the
// command's name.
QString Synopsis(qsizetype lead, const QString& command, const char* synopsis)
{
    // The trailing blank is part of the width, so continuation lines start under the first option
    // and not under the blank before it.
    const QString start = QStringLiteral("gasarchive-cli ") + command + u' ';
    QString out;
    const QStringList parts = QString::fromLatin1(synopsis).split(u'\n');
    // The first line carries no heading: the caller has already written lead characters in front
    // of it. Later lines get those as blanks too. For download under the Russian heading, lead is
    // 15 and start is 15 + 9 = 24, so its second and third lines begin after 39 blanks.
    for (qsizetype i = 0; i < parts.size(); ++i)
        out += (i == 0 ? start : QString(lead + start.size(), u' ')) + parts[i] + u'\n';
    return out;
}

// The heading and one entry per code, in the order given; nothing is sorted or checked for
// repeats.
QString ExitCodes(std::initializer_list<int> codes)
{
    QString out = Tr(QT_TRANSLATE_NOOP("Help", "Коды завершения:")) + u'\n';
    for (const int code : codes)
        out += Wrapped(QStringLiteral("  %1").arg(code, -5), 7, Tr(ExitCodeMeaning(code)));
    return out;
}

// Two columns: names on the left, wrapped explanations on the right. It serves options and
// subcommands alike, since both are lists of Option.
QString OptionLines(std::initializer_list<Option> options)
{
    // Where the explanations start, counted from the left edge and including the two blanks before
    // the names.
    constexpr qsizetype kColumn = 22;
    QString out;
    for (const Option& option : options) {
        QString lead = QStringLiteral("  ") + QLatin1String(option.names);
        // At least two blanks must remain between the columns. "--history-required" has 18
        // characters, so 20 + 2 = 22 still fits beside its explanation; "--shift HH:MM-HH:MM" has
        // 19 and gets a line of its own.
        if (lead.size() + 2 > kColumn) {
            out += lead + u'\n';
            // Emptied so that the padding below turns it into 22 blanks, and the explanation
            // starts in its column on the next line.
            lead.clear();
        }
        // Padding to the same constant that is passed as indent meets the condition of Wrapped
        // that the lead is as wide as the indent.
        out += Wrapped(lead.leftJustified(kColumn), kColumn, Tr(option.meaning));
    }
    return out;
}

// Returns null when no entry has this name, which includes the empty name. Otherwise the pointer
// leads into the static table and stays valid for the life of the program. The comparison is exact
// and case matters: "history" does not find "history import".
const CommandHelp* Find(const QString& command)
{
    // The loop variable has to be a reference: the address of a copy would be dead after the
    // return.
    for (const CommandHelp& help : kCommands)
        if (command == QLatin1String(help.command))
            return &help;
    return nullptr;
}

// The usage lines at the top of a command's help, also shown alone after a usage error.
QString UsageOf(const CommandHelp& help)
{
    // The blank after the heading is included, so heading.size() is the exact number of blanks for
    // the lines that follow.
    const QString heading = Tr(QT_TRANSLATE_NOOP("Help", "Использование:")) + u' ';
    const QString command = QLatin1String(help.command);
    // Groups are recognised by name, not by having subcommands. A new group has to be added to
    // this test, or its own synopsis would be printed instead of those of its subcommands.
    if (command == QLatin1String("history") || command == QLatin1String("instrument")) {
        // The subcommands' own synopses.
        QString out;
        for (const Option& subcommand : help.subcommands) {
            const QString sub = command + u' ' + QLatin1String(subcommand.names);
            // Used without a test for null: each subcommand named in a group must have its own
            // entry in the table.
            const CommandHelp& h = *Find(sub);
            // Only the first synopsis follows the heading; the others get as many blanks, so that
            // the command names stand under each other.
            out +=
                (out.isEmpty() ? heading : QString(heading.size(), u' ')) + Synopsis(heading.size(), sub, h.synopsis);
        }
        return out;
    }
    QString out = heading + Synopsis(heading.size(), command, help.synopsis);
    // The form with --history, which stats, episodes and report have. It is set on a new line
    // under the first form, not under the heading.
    if (help.more)
        out += QString(heading.size(), u' ') + Synopsis(heading.size(), command, help.more);
    return out;
}

// The help of the program as a whole. It is assembled by hand and not from kCommands, so a command
// or option added there appears here only when its line below is changed too.
QString ProgramHelp()
{
    const QString heading = Tr(QT_TRANSLATE_NOOP("Help", "Использование:")) + u' ';
    // The three forms are command line syntax, so they are added outside Tr and stay the same in
    // each language.
    QString out = heading + QStringLiteral("gasarchive-cli COMMAND [OPTIONS]\n");
    out += QString(heading.size(), u' ') + QStringLiteral("gasarchive-cli COMMAND --help\n");
    out += QString(heading.size(), u' ') + QStringLiteral("gasarchive-cli --version\n\n");
    // No lead and an indent of 0 make a plain paragraph that uses the full width.
    out += Wrapped(QString(), 0,
                   Tr(QT_TRANSLATE_NOOP("Help",
                                        "Считывает архив переносного газоанализатора через последовательный порт, "
                                        "декодирует, переводит между форматами и анализирует его, ведёт историю "
                                        "архива.")));
    out += u'\n' + Tr(QT_TRANSLATE_NOOP("Help", "Команды:")) + u'\n';
    // The command and what it does; its synopsis in full under it, as the help of each
    // command begins.
    const struct {
        // May hold several lines; the blanks that align the later ones are written into the text,
        // as the nine under "download ". Groups show their subcommands in one line here, and the
        // analysis commands show --history as a mere option where their own help gives it a second
        // form.
        const char* line;
        // Goes through Tr, so it may hold format tokens, as the line of convert does with
        // {all-and}.
        const char* meaning;
    } commands[] = {
        {"download [--port NAME] [--baud N] [--retries N] [--out FILE] [--raw FILE]\n"
         "         [--dtr 0|1] [--rts 0|1] [--trace FILE] [--instrument NAME]\n"
         "         [--db URL] [--no-history] [--history-required]",
         QT_TRANSLATE_NOOP("Help", "считать весь архив прибора через последовательный порт")},
        {"decode ARCHIVE [--out FILE]",
         QT_TRANSLATE_NOOP("Help", "декодировать образ архива или текст строк архива в таблицу")},
        {"convert IN OUT", QT_TRANSLATE_NOOP("Help", "перевести таблицу между {all-and}")},
        {"ports [--all]", QT_TRANSLATE_NOOP("Help", "перечислить последовательные порты и открываются ли они")},
        {"stats IN [--substance NAME] [--from T] [--to T] [--shift HH:MM-HH:MM] [--json] [--history]",
         QT_TRANSLATE_NOOP("Help", "показатели каждого вещества: измерения, экстремумы, средние, эпизоды")},
        {"episodes IN [--substance NAME] [--from T] [--to T] [--json] [--history]",
         QT_TRANSLATE_NOOP("Help", "эпизоды превышения порогов")},
        {"report IN --out FILE.pdf [--substance NAME] [--from T] [--to T] [--shift HH:MM-HH:MM]\n"
         "        [--operator TEXT] [--location TEXT] [--task TEXT] [--history]",
         QT_TRANSLATE_NOOP("Help", "анализ отчётом PDF")},
        {"history import FILE... | list | export | check [--instrument NAME] [--substance NAME]\n"
         "        [--from T] [--to T] [--out FILE] [--db URL]",
         QT_TRANSLATE_NOOP("Help", "история архива между считываниями")},
        {"instrument add | set | list | show | calibrate | bump NAME [OPTIONS]",
         QT_TRANSLATE_NOOP("Help", "реестр приборов: модель, заводской номер, поверки, проверки срабатывания")},
    };
    for (const auto& c : commands) {
        // Each line is indented on its own, since a newline inside the text would otherwise start
        // at the left edge and lose the alignment. These lines are not wrapped.
        for (const QString& line : QString::fromLatin1(c.line).split(u'\n'))
            out += QStringLiteral("  ") + line + u'\n';
        // Eight columns, deeper than the two of the command lines, so that the explanation stands
        // apart from the commands around it.
        out += Wrapped(QString(8, u' '), 8, Tr(c.meaning));
    }
    out += u'\n' + Tr(QT_TRANSLATE_NOOP("Help", "Параметры:")) + u'\n';
    // The braced list lives until the end of this statement, which is enough because OptionLines
    // copies the texts into its result. --version is explained only here, as it belongs to the
    // program and not to a command.
    out += OptionLines({{"-h, --help", kHelp}, {"--version", QT_TRANSLATE_NOOP("Help", "показать версию")}});
    out += u'\n';
    out += Wrapped(QString(), 0,
                   Tr(QT_TRANSLATE_NOOP("Help",
                                        "Справка команды: gasarchive-cli COMMAND --help. Без --out таблица "
                                        "выводится на стандартный вывод строками файла .tx1 в UTF-8.")));
    // The union of the codes that the commands list in the table; a code added to one of them
    // belongs here too.
    out += u'\n' + ExitCodes({Done, Usage, SetupFailure, WrongLength, BadFile, Interrupted});
    return out;
}

// Joins the sections in a fixed order: usage, summary, subcommands, options, note, exit codes,
// example. Each section ends its own last line, so a single newline between two sections makes the
// empty line that separates them.
QString CommandHelpText(const CommandHelp& help)
{
    QString out = UsageOf(help) + u'\n';
    out += Wrapped(QString(), 0, Tr(help.summary));
    // Without this test the heading for subcommands would stand over nothing in the help of plain
    // commands.
    if (help.subcommands.size() != 0)
        out += u'\n' + Tr(QT_TRANSLATE_NOOP("Help", "Подкоманды:")) + u'\n' + OptionLines(help.subcommands);
    out += u'\n' + Tr(QT_TRANSLATE_NOOP("Help", "Параметры:")) + u'\n' + OptionLines(help.options);
    // The note is optional and null when absent, so it must be tested before it is translated.
    if (help.note)
        out += u'\n' + Wrapped(QString(), 0, Tr(help.note));
    out += u'\n' + ExitCodes(help.exitCodes);
    out += u'\n' + Tr(QT_TRANSLATE_NOOP("Help", "Пример:")) + u'\n';
    // Left unwrapped, so that the example can be copied as one command line even where it is
    // longer than the text width.
    out += QStringLiteral("  ") + QString::fromUtf8(help.example) + u'\n';
    return out;
}

// Writes UTF-8 whatever the locale is. The texts bypass Qt's streams, so this is the one place in
// these functions where their encoding is decided.
void Put(const QString& text, FILE* stream)
{
    const QByteArray bytes = text.toUtf8();
    // The length is that of the encoded bytes, not of the string: a Cyrillic letter takes two
    // bytes, and the shorter count would cut the text off.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed at once, so that the text is not held back in the buffer and overtaken by output on
    // the other stream.
    std::fflush(stream);
}

}  // namespace

QString UsageText(const QString& command)
{
    const CommandHelp* help = Find(command);
    // With no entry, for example for a mistyped or missing command, the general form of the
    // command line is given. The full command list is left to the hint that UsageError adds.
    if (!help) {
        const QString heading = Tr(QT_TRANSLATE_NOOP("Help", "Использование:")) + u' ';
        return heading + QStringLiteral("gasarchive-cli COMMAND [OPTIONS]\n");
    }
    return UsageOf(*help);
}

// Takes a one-word or two-word name. An empty or unknown one prints the help of the whole program
// and reports nothing, so a caller that wants to refuse an unknown name has to ask HasHelp first.
void PrintHelp(const QString& command)
{
    const CommandHelp* help = Find(command);
    Put(help ? CommandHelpText(*help) : ProgramHelp(), stdout);
}

// True for subcommands under their two-word names as well, and false for an empty name.
bool HasHelp(const QString& command) { return Find(command) != nullptr; }

// Prints the reason, the usage lines and a hint where to read more, in that order, then returns
// the exit code so that a caller can print and leave in one statement. CheckDownloadHistory stores
// the result as its exit code in the same way.
int UsageError(const QString& command, const QString& reason)
{
    // With an empty reason only the usage and the hint are printed.
    if (!reason.isEmpty()) {
        // Without a command there is no name to hand to PrintError, so the program's name is put
        // in front of the reason here.
        if (command.isEmpty())
            Put(QStringLiteral("gasarchive-cli: ") + reason + u'\n', stderr);
        else
            PrintError(command.section(u' ', 0, 0), reason);
    }
    // The hint keeps the full name, unlike the error line, so for "history import" it leads to the
    // help of that subcommand and not of the group.
    const QString more = command.isEmpty() ? QStringLiteral("gasarchive-cli --help")
                                           : QStringLiteral("gasarchive-cli %1 --help").arg(command);
    // The usage text ends in a newline, which puts the hint on its own line. arg() applies to the
    // translated hint alone, so a percent sign in the usage text could not be taken for a
    // placeholder.
    Put(UsageText(command) + Tr(QT_TRANSLATE_NOOP("Help", "Подробнее: %1")).arg(more) + u'\n', stderr);
    return Usage;
}

}  // namespace cli
