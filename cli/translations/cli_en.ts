<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>Cli</name>
    <message>
        <source>после %1 нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 указан дважды</source>
        <translation>%1 is given twice</translation>
    </message>
    <message>
        <source>неизвестный параметр %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>больше одного входного файла: %1 и %2</source>
        <translation>more than one input: %1 and %2</translation>
    </message>
    <message>
        <source>входной файл или --history, не оба</source>
        <translation>an input file and --history: one or the other</translation>
    </message>
    <message>
        <source>--instrument и --db указываются только с --history</source>
        <translation>--instrument and --db go with --history</translation>
    </message>
    <message>
        <source>не указан входной файл</source>
        <translation>no input file</translation>
    </message>
    <message>
        <source>после --substance нужно имя вещества</source>
        <translation>--substance needs a name</translation>
    </message>
    <message>
        <source>%1: «%2» — не дата (YYYY-MM-DD[ HH:MM[:SS]] или DD.MM.YYYY[ HH:MM[:SS]])</source>
        <translation>%1: &quot;%2&quot; is not a date (YYYY-MM-DD[ HH:MM[:SS]] or DD.MM.YYYY[ HH:MM[:SS]])</translation>
    </message>
    <message>
        <source>--from %1 позже --to %2</source>
        <translation>--from %1 is after --to %2</translation>
    </message>
    <message>
        <source>нужен --out FILE</source>
        <translation>--out FILE is required</translation>
    </message>
    <message>
        <source>нужны два имени файла: IN и OUT</source>
        <translation>two file names are needed: IN and OUT</translation>
    </message>
    <message>
        <source>лишний аргумент %1</source>
        <translation>unexpected argument %1</translation>
    </message>
    <message>
        <source>не указан архив</source>
        <translation>no archive file</translation>
    </message>
    <message>
        <source>Обработка</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>%5 Б/с  осталось %6:%7</source>
        <translation>%5 B/s  %6:%7 left</translation>
    </message>
    <message>
        <source>%1: неверное значение «%2»</source>
        <translation>%1: &quot;%2&quot; is not a valid value</translation>
    </message>
    <message>
        <source>%1 не записан: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>Прервано.</source>
        <translation>Interrupted.</translation>
    </message>
    <message>
        <source>Остановка: ответ прибора, который уже в пути, дочитывается (Ctrl-C ещё раз — выйти сразу).</source>
        <translation>Stopping: the reply already on its way is read to its end (Ctrl-C again to quit at once).</translation>
    </message>
    <message>
        <source>Выполнено!</source>
        <translation>Done!</translation>
    </message>
    <message>
        <source>история не записана: %1</source>
        <translation>history not written: %1</translation>
    </message>
    <message>
        <source>Вещество</source>
        <translation>SUBSTANCE</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>LEVEL</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>START</translation>
    </message>
    <message>
        <source>Конец</source>
        <translation>END</translation>
    </message>
    <message>
        <source>Длительность</source>
        <translation>DURATION</translation>
    </message>
    <message>
        <source>Пик</source>
        <translation>PEAK</translation>
    </message>
    <message>
        <source>Измерений</source>
        <translation>READINGS</translation>
    </message>
    <message>
        <source>Эпизодов: %1; пропущено строк: %2</source>
        <translation>Episodes: %1; skipped rows: %2</translation>
    </message>
    <message>
        <source>не указан ни один файл</source>
        <translation>import needs at least one file</translation>
    </message>
    <message>
        <source>, строк без даты и времени (не записи) пропущено: %1</source>
        <translation>, %1 rows left out (no date-time, so no record)</translation>
    </message>
    <message>
        <source>История: %1</source>
        <translation>History: %1</translation>
    </message>
    <message>
        <source>Прибор</source>
        <translation>INSTRUMENT</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>RECORDS</translation>
    </message>
    <message>
        <source>Первая</source>
        <translation>FIRST</translation>
    </message>
    <message>
        <source>Последняя</source>
        <translation>LAST</translation>
    </message>
    <message>
        <source>Вне календаря</source>
        <translation>OFF-CALENDAR</translation>
    </message>
    <message>
        <source>Добавлено</source>
        <translation>ADDED</translation>
    </message>
    <message>
        <source>Новых</source>
        <translation>NEW</translation>
    </message>
    <message>
        <source>Известных</source>
        <translation>KNOWN</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>SOURCE</translation>
    </message>
    <message>
        <source>В истории пока нет записей.</source>
        <translation>The history holds no records yet.</translation>
    </message>
    <message>
        <source>в истории нет прибора «%1»</source>
        <translation>the history holds no instrument named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>неизвестная подкоманда history «%1»</source>
        <translation>unknown history command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>после --out нужно имя файла</source>
        <translation>--out needs a file name</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет: %1</source>
        <translation>no: %1</translation>
    </message>
    <message>
        <source>неизвестный аргумент %1</source>
        <translation>unknown argument %1</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>DEVICE</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message>
        <source>Открывается</source>
        <translation>OPENS</translation>
    </message>
    <message>
        <source>последовательных портов не найдено</source>
        <translation>no serial port found</translation>
    </message>
    <message>
        <source>Отказов</source>
        <translation>FAILURES</translation>
    </message>
    <message>
        <source>Мин</source>
        <translation>MIN</translation>
    </message>
    <message>
        <source>Макс</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>MEAN</translation>
    </message>
    <message>
        <source>Порог 1</source>
        <translation>THRESHOLD1</translation>
    </message>
    <message>
        <source>Порог 2</source>
        <translation>THRESHOLD2</translation>
    </message>
    <message>
        <source>Эпизодов</source>
        <translation>EPISODES</translation>
    </message>
    <message>
        <source>Первое</source>
        <translation>FIRST</translation>
    </message>
    <message>
        <source>Последнее</source>
        <translation>LAST</translation>
    </message>
    <message>
        <source>STEL15 макс</source>
        <translation>STEL15_MAX</translation>
    </message>
    <message>
        <source>TWA8 макс</source>
        <translation>TWA8_MAX</translation>
    </message>
    <message>
        <source>Часов</source>
        <translation>HOURS</translation>
    </message>
    <message>
        <source>Ни измерений, ни отказов.</source>
        <translation>No readings or failures.</translation>
    </message>
    <message>
        <source>Пропущено строк: %1</source>
        <translation>Skipped rows: %1</translation>
    </message>
    <message>
        <source>таблица не выводится на стандартный вывод</source>
        <translation>cannot write the table to standard output</translation>
    </message>
    <message>
        <source>не указана команда</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>неизвестная команда «%1»</source>
        <translation>unknown command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>не найдена программа «%1», которая пишет отчёты (рядом с этой программой или в ../libexec/gasarchive)</source>
        <translation>the report program &apos;%1&apos; was not found (beside this program or in ../libexec/gasarchive)</translation>
    </message>
    <message>
        <source>не удалось запустить «%1»: %2</source>
        <translation>could not start &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>«%1» не читается: %2 только записываются; переводите из файла %3</source>
        <translation>cannot read &quot;%1&quot;: %2 are written, not read; convert from a %3 file</translation>
    </message>
    <message>
        <source>%1 мс</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Задержка</source>
        <translation>LATENCY</translation>
    </message>
    <message>
        <source>--shift: «%1» — не смена (ЧЧ:ММ-ЧЧ:ММ, например 08:00-20:00)</source>
        <translation>--shift: “%1” is no shift (HH:MM-HH:MM, e.g. 08:00-20:00)</translation>
    </message>
    <message>
        <source>--history-required и --no-history вместе</source>
        <translation>--history-required and --no-history together</translation>
    </message>
    <message>
        <source>истории %1 нет: в неё ещё ничего не добавлено</source>
        <translation>there is no history %1: nothing has been added to it yet</translation>
    </message>
    <message>
        <source>Проверка: %1</source>
        <translation>Check: %1</translation>
    </message>
    <message>
        <source>Повреждений не найдено.</source>
        <translation>No damage found.</translation>
    </message>
    <message>
        <source>История повреждена: найдено нарушений %1.</source>
        <translation>The history is damaged: %1 faults found.</translation>
    </message>
    <message>
        <source>не указана подкоманда: import, list, export или check</source>
        <translation>no subcommand: import, list, export or check</translation>
    </message>
    <message>
        <source>история не будет записана: %1</source>
        <translation>history will not be written: %1</translation>
    </message>
    <message>
        <source>%1: новых %2, уже известных %3%4%5 (прибор %6)</source>
        <translation>%1: %2 new, %3 already known%4%5 (instrument %6)</translation>
    </message>
    <message>
        <source>всего: новых %1, уже известных %2%3</source>
        <translation>total: %1 new, %2 already known%3</translation>
    </message>
    <message>
        <source>не указано имя прибора</source>
        <translation>no instrument name given</translation>
    </message>
    <message>
        <source>%1: «%2» — не дата; ожидается YYYY-MM-DD или DD.MM.YYYY</source>
        <translation>%1: “%2” is not a date; YYYY-MM-DD or DD.MM.YYYY expected</translation>
    </message>
    <message>
        <source> (просрочена)</source>
        <translation> (overdue)</translation>
    </message>
    <message>
        <source>Модель</source>
        <translation>MODEL</translation>
    </message>
    <message>
        <source>Заводской номер</source>
        <translation>SERIAL NUMBER</translation>
    </message>
    <message>
        <source>Последнее добавление</source>
        <translation>LAST ADDITION</translation>
    </message>
    <message>
        <source>Поверка до</source>
        <translation>CALIBRATION DUE</translation>
    </message>
    <message>
        <source>В истории пока нет приборов.</source>
        <translation>The history has no instruments yet.</translation>
    </message>
    <message>
        <source>в истории %1 нет прибора «%2»</source>
        <translation>history %1 has no instrument “%2”</translation>
    </message>
    <message>
        <source>Прибор:</source>
        <translation>Instrument:</translation>
    </message>
    <message>
        <source>Модель:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>Заводской номер:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>Заметки:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>Записей:</source>
        <translation>Records:</translation>
    </message>
    <message>
        <source>Последнее добавление:</source>
        <translation>Last addition:</translation>
    </message>
    <message>
        <source>Последняя поверка:</source>
        <translation>Last calibration:</translation>
    </message>
    <message>
        <source>Поверка до:</source>
        <translation>Calibration due:</translation>
    </message>
    <message>
        <source>Поверки:</source>
        <translation>Calibrations:</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>DATE</translation>
    </message>
    <message>
        <source>До</source>
        <translation>DUE</translation>
    </message>
    <message>
        <source>Кто</source>
        <translation>BY</translation>
    </message>
    <message>
        <source>Свидетельство</source>
        <translation>CERTIFICATE</translation>
    </message>
    <message>
        <source>Проверки срабатывания:</source>
        <translation>Bump tests:</translation>
    </message>
    <message>
        <source>Газ</source>
        <translation>GAS</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>RESULT</translation>
    </message>
    <message>
        <source>пройдена</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>не пройдена</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>не указана дата (--date)</source>
        <translation>no date given (--date)</translation>
    </message>
    <message>
        <source>не указан итог: --pass или --fail</source>
        <translation>no result given: --pass or --fail</translation>
    </message>
    <message>
        <source>не указан газ (--gas)</source>
        <translation>no gas given (--gas)</translation>
    </message>
    <message>
        <source>прибор «%1» добавлен</source>
        <translation>instrument “%1” added</translation>
    </message>
    <message>
        <source>прибор «%1» изменён</source>
        <translation>instrument “%1” changed</translation>
    </message>
    <message>
        <source>поверка прибора «%1» записана</source>
        <translation>calibration of instrument “%1” recorded</translation>
    </message>
    <message>
        <source>проверка срабатывания прибора «%1» записана</source>
        <translation>bump test of instrument “%1” recorded</translation>
    </message>
    <message>
        <source>не указана подкоманда: add, set, list, show, calibrate или bump</source>
        <translation>no subcommand given: add, set, list, show, calibrate or bump</translation>
    </message>
    <message>
        <source>неизвестная подкоманда instrument «%1»</source>
        <translation>unknown instrument subcommand “%1”</translation>
    </message>
    <message>
        <source>история %1, прибор «%2»: новых записей %3, уже известных %4%5</source>
        <translation>history %1, instrument &quot;%2&quot;: %3 new records, %4 already known%5</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>только строки этого вещества (регистр букв не важен); по умолчанию все вещества</source>
        <translation>only the rows of this substance (letter case ignored); default: every substance</translation>
    </message>
    <message>
        <source>только строки не раньше T; T — YYYY-MM-DD, YYYY-MM-DD HH:MM[:SS] или DD.MM.YYYY[ HH:MM[:SS]]; по умолчанию с начала</source>
        <translation>only rows at or after T; T is YYYY-MM-DD, YYYY-MM-DD HH:MM[:SS] or DD.MM.YYYY[ HH:MM[:SS]]; default: from the first row</translation>
    </message>
    <message>
        <source>только строки не позже T (включительно; дата без времени — весь день); по умолчанию до конца</source>
        <translation>only rows at or before T (a date alone is the whole day); default: to the last row</translation>
    </message>
    <message>
        <source>вывести JSON вместо таблицы</source>
        <translation>print JSON instead of a table</translation>
    </message>
    <message>
        <source>показать эту справку</source>
        <translation>show this help</translation>
    </message>
    <message>
        <source>прибор, к которому относятся записи в истории; по умолчанию [History] Instrument, иначе [type] ulo из settings.ini</source>
        <translation>the instrument the records belong to in the history; default: settings.ini&apos;s [History] Instrument, else [type] ulo</translation>
    </message>
    <message>
        <source>Считывает весь архив прибора через последовательный порт, декодирует его в таблицу и добавляет полное считывание в историю архива. Ход считывания и сообщения выводятся в стандартный поток ошибок.</source>
        <translation>Reads the instrument&apos;s whole archive over the serial port, decodes it into a table and adds a complete download to the archive history. Progress and messages go to standard error.</translation>
    </message>
    <message>
        <source>скорость линии, бит/с; по умолчанию [Port] BaudRate из settings.ini, иначе 9600</source>
        <translation>the line speed in bit/s; default: settings.ini&apos;s [Port] BaudRate, else 9600</translation>
    </message>
    <message>
        <source>сколько раз переспросить повреждённый блок; по умолчанию [Port] Retries из settings.ini, иначе 0. Молчание прибора не переспрашивается</source>
        <translation>how often a damaged block is asked again; default: settings.ini&apos;s [Port] Retries, else 0. Silence is never asked again</translation>
    </message>
    <message>
        <source>записать принятый образ архива (65 536 байт) в FILE; по умолчанию не записывается</source>
        <translation>write the archive image as received (65,536 bytes) to FILE; default: not written</translation>
    </message>
    <message>
        <source>не добавлять считывание в историю</source>
        <translation>do not add the download to the history</translation>
    </message>
    <message>
        <source>Декодирует сохранённый архив в таблицу, строку за строкой, так же, как окно программы после считывания.</source>
        <translation>Decodes a saved archive into the table, line by line, exactly as the window does after a download.</translation>
    </message>
    <message>
        <source>образ архива (65 536 байт, как его пишет download --raw) или текстовый файл строк архива: 16 шестнадцатеричных цифр в строке; строка «System info» закрывает архив</source>
        <translation>an archive image (65,536 bytes, as download --raw writes it) or a text file of archive lines: 16 hexadecimal digits a line; a line &quot;System info&quot; closes the archive</translation>
    </message>
    <message>
        <source>Строки до первой строки, которая не является записью, записываются всё равно; код завершения тогда 5.</source>
        <translation>The rows before a line that is no record are written all the same; the exit code is then 5.</translation>
    </message>
    <message>
        <source>брать записи из истории архива вместо IN</source>
        <translation>take the records from the archive history instead of IN</translation>
    </message>
    <message>
        <source>с --history: история архива (как в history); по умолчанию [History] Database из settings.ini</source>
        <translation>with --history: the archive history (as for history); default: settings.ini&apos;s [History] Database</translation>
    </message>
    <message>
        <source>Эпизоды превышения порогов: серии подряд идущих измерений одного вещества с отметкой порога 1 или 2. Серию прерывает измерение без отметки, отказ или промежуток больше 10 минут между строками вещества. Для каждого эпизода — уровень (наибольшая отметка), начало и конец, длительность, пик и число измерений.</source>
        <translation>Threshold episodes: runs of consecutive readings of one substance marked threshold 1 or 2, ended by an unmarked reading, a failure or more than 10 minutes between two rows of the substance. Each has its level (the highest mark), its start and end, its duration, its peak and the number of readings.</translation>
    </message>
    <message>
        <source>записываемый файл PDF (обязателен); заменяется целиком, при ошибке остаётся прежним</source>
        <translation>the PDF file to write (required); replaced whole, or left as it was on failure</translation>
    </message>
    <message>
        <source>прибор (см. справку подкоманды)</source>
        <translation>the instrument (see the subcommand&apos;s help)</translation>
    </message>
    <message>
        <source>export: только это вещество (имя в точности)</source>
        <translation>export: only this substance (its name exactly)</translation>
    </message>
    <message>
        <source>export: только записи этого периода, оба конца включительно</source>
        <translation>export: only records in this period, both ends included</translation>
    </message>
    <message>
        <source>Справка подкоманды: gasarchive-cli history SUBCOMMAND --help</source>
        <translation>A subcommand&apos;s help: gasarchive-cli history SUBCOMMAND --help</translation>
    </message>
    <message>
        <source>добавить в историю таблицы, образы архива и тексты строк архива</source>
        <translation>add tables, archive images and texts of archive lines to the history</translation>
    </message>
    <message>
        <source>показать приборы в истории и все добавления</source>
        <translation>list the instruments in the history and every addition</translation>
    </message>
    <message>
        <source>записать записи истории таблицей в порядке даты и времени</source>
        <translation>write the history&apos;s records as a table in date-time order</translation>
    </message>
    <message>
        <source>Добавляет записи файлов в историю архива. Запись, которая у прибора уже есть (те же дата и время, вещество и концентрация с отметками), повторно не сохраняется, так что перекрывающиеся файлы можно добавлять в любом порядке. Каждый файл добавляется одной транзакцией. Для каждого файла выводится, сколько записей новых и сколько уже известных.</source>
        <translation>Adds the records of files to the archive history. A record the instrument already has (same date-time, substance and concentration with its marks) is not stored again, so overlapping files may be added in any order. Each file is one transaction. Prints how many records of each file were new and how many known.</translation>
    </message>
    <message>
        <source>Показывает приборы в истории с числом записей и охватываемым временем, затем все добавления: когда, для какого прибора, сколько записей новых и сколько уже известных, откуда (порт и скорость или имя файла).</source>
        <translation>Lists the instruments in the history with their record counts and time spans, then every addition: when, for which instrument, how many records were new and how many known, and from what (port and speed, or file name).</translation>
    </message>
    <message>
        <source>Записывает записи истории таблицей в порядке даты и времени, строка заголовка первой. Записи, дата которых вне календаря, идут последними и в период не попадают.</source>
        <translation>Writes the records of the history as a table in date-time order, header row first. Records whose date is off the calendar come last, and never in a period.</translation>
    </message>
    <message>
        <source>только записи этого прибора; по умолчанию всех приборов</source>
        <translation>only this instrument&apos;s records; default: every instrument&apos;s</translation>
    </message>
    <message>
        <source>только записи этого вещества (имя в точности); по умолчанию все</source>
        <translation>only this substance&apos;s records (its name exactly); default: every substance</translation>
    </message>
    <message>
        <source>готово</source>
        <translation>done</translation>
    </message>
    <message>
        <source>ошибка в командной строке: неизвестная команда или параметр, нет нужного аргумента или он неверен</source>
        <translation>usage: an unknown command or option, a missing or malformed argument</translation>
    </message>
    <message>
        <source>порт не открылся или не принял настройки: его нет, он занят, нет прав</source>
        <translation>port set-up failure: the port is missing, busy, not permitted or refuses its settings</translation>
    </message>
    <message>
        <source>ответ неверной длины, повреждённый ответ или нет ответа</source>
        <translation>wrong-length or damaged reply, or no reply</translation>
    </message>
    <message>
        <source>входной или выходной файл не читается, неверен или не записывается, или история архива недоступна</source>
        <translation>bad input or output file, or a history database that cannot be opened, read or written</translation>
    </message>
    <message>
        <source>прервано (Ctrl-C)</source>
        <translation>interrupted (Ctrl-C)</translation>
    </message>
    <message>
        <source>Коды завершения:</source>
        <translation>Exit codes:</translation>
    </message>
    <message>
        <source>Использование:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>Считывает архив переносного газоанализатора через последовательный порт, декодирует, переводит между форматами и анализирует его, ведёт историю архива.</source>
        <translation>Downloads a portable gas analyser&apos;s archive over the serial port, decodes, converts and analyses it, and keeps the archive history.</translation>
    </message>
    <message>
        <source>Команды:</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>считать весь архив прибора через последовательный порт</source>
        <translation>read the instrument&apos;s whole archive over the serial port</translation>
    </message>
    <message>
        <source>декодировать образ архива или текст строк архива в таблицу</source>
        <translation>decode an archive image or a text of archive lines into a table</translation>
    </message>
    <message>
        <source>перечислить последовательные порты и открываются ли они</source>
        <translation>list the serial ports and whether they open</translation>
    </message>
    <message>
        <source>показатели каждого вещества: измерения, экстремумы, средние, эпизоды</source>
        <translation>each substance&apos;s figures: readings, extremes, averages, episodes</translation>
    </message>
    <message>
        <source>эпизоды превышения порогов</source>
        <translation>the threshold episodes</translation>
    </message>
    <message>
        <source>анализ отчётом PDF</source>
        <translation>the analysis as a PDF report</translation>
    </message>
    <message>
        <source>история архива между считываниями</source>
        <translation>the archive history kept across downloads</translation>
    </message>
    <message>
        <source>Параметры:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>показать версию</source>
        <translation>show the version</translation>
    </message>
    <message>
        <source>Справка команды: gasarchive-cli COMMAND --help. Без --out таблица выводится на стандартный вывод строками файла .tx1 в UTF-8.</source>
        <translation>A command&apos;s help: gasarchive-cli COMMAND --help. Without --out a table goes to standard output in the .tx1 line format, UTF-8.</translation>
    </message>
    <message>
        <source>Подкоманды:</source>
        <translation>Subcommands:</translation>
    </message>
    <message>
        <source>Пример:</source>
        <translation>Example:</translation>
    </message>
    <message>
        <source>Подробнее: %1</source>
        <translation>More: %1</translation>
    </message>
    <message>
        <source>только записи не раньше T; T — YYYY-MM-DD[ HH:MM[:SS]] или DD.MM.YYYY[ HH:MM[:SS]]; по умолчанию с первой</source>
        <translation>only records at or after T; T is YYYY-MM-DD[ HH:MM[:SS]] or DD.MM.YYYY[ HH:MM[:SS]]; default: from the first</translation>
    </message>
    <message>
        <source>только записи не позже T (включительно; дата без времени — весь день); по умолчанию до последней</source>
        <translation>only records at or before T (a date alone is the whole day); default: to the last</translation>
    </message>
    <message>
        <source>записать таблицу в FILE: {write} по окончанию имени; по умолчанию — стандартный вывод</source>
        <translation>write the table to FILE: {write} by the name&apos;s ending; default: standard output</translation>
    </message>
    <message>
        <source>таблица {read}, образ архива (65 536 байт) или текст строк архива</source>
        <translation>a {read} table, an archive image (65,536 bytes) or a text of archive lines</translation>
    </message>
    <message>
        <source>Переводит таблицу из одного формата в другой по окончаниям имён: {all} (любое другое окончание — {default}).</source>
        <translation>Converts a table from one format to another by the names&apos; endings: {all} (any other ending is {default}).</translation>
    </message>
    <message>
        <source>таблица {read}{unread}</source>
        <translation>a {read} table{unread}</translation>
    </message>
    <message>
        <source>записываемая таблица {write}; заменяется целиком, при ошибке остаётся прежней</source>
        <translation>the {write} table to write; replaced whole, or left as it was on failure</translation>
    </message>
    <message>
        <source>export: {write}; по умолчанию — стандартный вывод</source>
        <translation>export: {write}; default: standard output</translation>
    </message>
    <message>
        <source>таблица {read}, образ архива или текст строк архива; файлов может быть несколько</source>
        <translation>a {read} table, an archive image or a text of archive lines; one or more</translation>
    </message>
    <message>
        <source> (%1 только записываются, не читаются)</source>
        <translation> (%1 are written, not read)</translation>
    </message>
    <message>
        <source>перевести таблицу между {all-and}</source>
        <translation>convert a table between {all-and}</translation>
    </message>
    <message>
        <source>порт: имя COMn или путь к устройству (/dev/ttyUSB0, постоянное имя адаптера /dev/serial/by-id/...); по умолчанию [Port] Addr из settings.ini</source>
        <translation>the port: a name COMn or a device path (/dev/ttyUSB0, an adapter&apos;s stable name /dev/serial/by-id/...); default: settings.ini&apos;s [Port] Addr</translation>
    </message>
    <message>
        <source>1 — держать линию DTR поднятой всё считывание (кабель, который берёт от неё питание), 0 — опущенной; по умолчанию [Port] Dtr из settings.ini, иначе опущена</source>
        <translation>1 holds the DTR line high for the whole download (a cable that takes its power from it), 0 holds it low; default: settings.ini&apos;s [Port] Dtr, else low</translation>
    </message>
    <message>
        <source>то же для линии RTS; по умолчанию [Port] Rts из settings.ini</source>
        <translation>the same for the RTS line; default: settings.ini&apos;s [Port] Rts</translation>
    </message>
    <message>
        <source>записать в FILE обмен с прибором для службы поддержки: настройки порта, каждый запрос и ответ в шестнадцатеричном виде с отметкой времени в миллисекундах; по умолчанию [Port] Trace из settings.ini, иначе не записывается</source>
        <translation>write the exchange with the instrument to FILE for support: the port&apos;s settings, every request and reply in hex with a time stamp in milliseconds; default: settings.ini&apos;s [Port] Trace, else none</translation>
    </message>
    <message>
        <source>Перечисляет последовательные порты: имя (для адаптера USB — его постоянное имя /dev/serial/by-id/..., иначе COMn), устройство, адаптер, идентификаторы USB и открывается ли порт сейчас, а если нет — почему и какая программа его держит. В порты ничего не посылается, settings.ini не меняется.</source>
        <translation>Lists the serial ports: the name (a USB adapter&apos;s stable name /dev/serial/by-id/..., else COMn), the device, the adapter, its USB ids and whether the port opens now, and if not, why and which program has it. Nothing is sent to the ports, and settings.ini is left as it is.</translation>
    </message>
    <message>
        <source>показать и узлы устройств, которые не являются последовательными портами (запасные ttyS ядра), и таймер задержки каждого адаптера FTDI; по умолчанию они не показываются</source>
        <translation>also list device nodes that are no serial port (the kernel&apos;s spare ttyS ports), and each FTDI adapter&apos;s latency timer; default: left out</translation>
    </message>
    <message>
        <source>смены, за которые считается средневзвешенное за 8 часов, например 08:00-20:00 (смена через полночь относится к дню, в который начинается); по умолчанию [Analysis] Shift из settings.ini, иначе календарные сутки</source>
        <translation>the shifts each 8-hour time-weighted average is taken over, e.g. 08:00-20:00 (a shift that passes midnight belongs to the day it starts on); default: [Analysis] Shift of settings.ini, else calendar days</translation>
    </message>
    <message>
        <source>Показатели каждого вещества за период: измерения, отказы, минимум, максимум, среднее, измерения с отметками порогов, эпизоды, первое и последнее измерение, наибольшее среднее за любые 15 минут (stel15_max, с какого времени — stel15_at), средневзвешенное за 8 часов каждой смены (twa8: сумма концентрации на время за смену, делённая на 8 ч) и наибольшее из них (twa8_max, twa8_at), часы с измерениями и часы отказов; в JSON ещё пределы, единица и показатели каждой смены.</source>
        <translation>Each substance&apos;s figures over the period: readings, failures, minimum, maximum, mean, readings with threshold marks, episodes, first and last reading, the highest average over any 15 minutes (stel15_max, starting at stel15_at), the 8-hour time-weighted average of each shift (twa8: concentration times time over the shift, divided by 8 h) and the highest of them (twa8_max, twa8_at), hours with readings and hours of failure; in JSON also the limits, the unit and each shift&apos;s figures.</translation>
    </message>
    <message>
        <source>Измерение держит своё значение до следующей строки того же вещества, не дольше 10 минут, отказ так же держит время отказа; время отказа и время без данных входят в средние нулём. Значения строятся по всем строкам и обрезаются периодом, так что измерение перед --from входит в период своим остатком. Пределы ([Limits] ВЕЩЕСТВО=A;B;C: за 8 часов, за 15 минут, потолок; одно число — предел за 8 часов) и единицы ([Units]) берутся из settings.ini. Строки, которые не являются ни измерением, ни отказом, считаются пропущенными.</source>
        <translation>A reading holds its value until the substance&apos;s next row, at most 10 minutes, and a failure holds failed time likewise; failed time and time without data count as 0 in the averages. Values are built from all rows and then cut to the period, so a reading just before --from counts with what is left of its hold. Limits ([Limits] SUBSTANCE=A;B;C: 8-hour, 15-minute, ceiling; a single number is the 8-hour limit) and units ([Units]) come from settings.ini. Rows that are neither a reading nor a failure are counted as skipped.</translation>
    </message>
    <message>
        <source>с --history: записи этого прибора; по умолчанию каждый прибор истории отдельно (в JSON у каждого вещества ключ instrument): показания двух приборов — две разные линии времени</source>
        <translation>with --history: this instrument&apos;s records; by default each instrument of the history apart (each JSON substance has an instrument key): two instruments&apos; readings are two time lines</translation>
    </message>
    <message>
        <source>история архива: sqlite:PATH (или просто путь) или postgresql://USER@HOST[:PORT]/DBNAME; по умолчанию [History] Database из settings.ini, иначе ~/.local/share/GasArchive/history.sqlite. Пароль — в PGPASSWORD или ~/.pgpass: адрес в командной строке виден в ps</source>
        <translation>the archive history: sqlite:PATH (or a bare path) or postgresql://USER@HOST[:PORT]/DBNAME; default: settings.ini&apos;s [History] Database, else ~/.local/share/GasArchive/history.sqlite. Keep a password in PGPASSWORD or ~/.pgpass: an address on the command line shows in ps</translation>
    </message>
    <message>
        <source>история, в которую добавляется полное считывание: sqlite:PATH или postgresql://USER@HOST[:PORT]/DBNAME; по умолчанию [History] Database из settings.ini, иначе ~/.local/share/GasArchive/history.sqlite. Названная история пишется и при [History] Enabled=0. Адрес проверяется до считывания. Пароль — в PGPASSWORD или ~/.pgpass: адрес в командной строке виден в ps</source>
        <translation>the history a complete download is added to: sqlite:PATH or postgresql://USER@HOST[:PORT]/DBNAME; default: settings.ini&apos;s [History] Database, else ~/.local/share/GasArchive/history.sqlite. A history named here is written even where [History] Enabled=0. The address is checked before the download. Keep a password in PGPASSWORD or ~/.pgpass: an address on the command line shows in ps</translation>
    </message>
    <message>
        <source>история обязательна (для сценариев): историю, в которую нельзя писать, сообщить до считывания, а неудавшуюся запись после него — кодом 5</source>
        <translation>the history is required (for scripts): a history that cannot be written is reported before the download, a failed addition after it by exit code 5</translation>
    </message>
    <message>
        <source>Историю, которую не удалось записать, сообщает одна строка в стандартном потоке ошибок; код завершения считывания от этого не меняется (с --history-required — 5). Ctrl-C останавливает считывание, когда ответ прибора, который уже в пути, принят; принятое всё равно записывается (код 130). Второй Ctrl-C завершает программу сразу.</source>
        <translation>A history that cannot be written is one line on standard error; the download&apos;s exit code does not change (with --history-required it is 5). Ctrl-C stops the download once the reply on its way is in; what was received is still written (exit code 130). A second Ctrl-C ends at once.</translation>
    </message>
    <message>
        <source>История архива, которая хранится между считываниями: прибор держит только последние 8 191 записей, и каждое считывание перекрывает предыдущее. Запись, которая уже есть, повторно не сохраняется. Пароль PostgreSQL в адресе виден другим пользователям (ps): держите его в переменной PGPASSWORD или в файле ~/.pgpass. Другие адреса вида слово:/… — ошибка использования; чтение несуществующей истории SQLite ничего не создаёт.</source>
        <translation>The archive history kept across downloads: the instrument keeps only its last 8,191 records, and each download overlaps the one before. A record already there is not stored again. A PostgreSQL password in the address can be seen by other users (ps): keep it in the PGPASSWORD variable or in the file ~/.pgpass. Any other address of the form word:/… is a usage error; reading an SQLite history that does not exist creates nothing.</translation>
    </message>
    <message>
        <source>проверить, не повреждено ли хранилище истории</source>
        <translation>check the history&apos;s storage for damage</translation>
    </message>
    <message>
        <source>Читает всё хранилище истории и ничего не меняет. SQLite: PRAGMA integrity_check и foreign_key_check. PostgreSQL: все строки таблиц истории читаются целиком, а если в базе установлено расширение amcheck — ещё и каждый индекс проверяется bt_index_check. Найденные нарушения выводятся по одному в строке; код 5, если они есть.</source>
        <translation>Reads the whole of the history&apos;s storage and changes nothing. SQLite: PRAGMA integrity_check and foreign_key_check. PostgreSQL: every row of the history&apos;s tables is read, and where the database has the amcheck extension installed, every index is checked with bt_index_check too. The faults found are listed one a line; exit code 5 when there are any.</translation>
    </message>
    <message>
        <source>Реестр приборов в истории архива: что это за прибор (модель, заводской номер, заметки), его поверки и проверки срабатывания. Имя прибора — то, под которым его записи хранятся в истории.</source>
        <translation>The instrument registry in the archive history: what an instrument is (model, serial number, notes), its calibrations and its bump tests. An instrument&apos;s name is the one its records are kept under in the history.</translation>
    </message>
    <message>
        <source>add, set: модель прибора</source>
        <translation>add, set: the instrument&apos;s model</translation>
    </message>
    <message>
        <source>add, set: заводской номер</source>
        <translation>add, set: the serial number</translation>
    </message>
    <message>
        <source>add, set: заметки</source>
        <translation>add, set: notes</translation>
    </message>
    <message>
        <source>calibrate, bump: дата, YYYY-MM-DD или DD.MM.YYYY</source>
        <translation>calibrate, bump: the date, YYYY-MM-DD or DD.MM.YYYY</translation>
    </message>
    <message>
        <source>calibrate: дата следующей поверки</source>
        <translation>calibrate: the date the next calibration is due</translation>
    </message>
    <message>
        <source>calibrate, bump: кто выполнил</source>
        <translation>calibrate, bump: who did it</translation>
    </message>
    <message>
        <source>calibrate: номер свидетельства о поверке</source>
        <translation>calibrate: the calibration certificate&apos;s number</translation>
    </message>
    <message>
        <source>bump: газ проверки</source>
        <translation>bump: the test gas</translation>
    </message>
    <message>
        <source>bump: проверка пройдена или нет</source>
        <translation>bump: whether the test was passed</translation>
    </message>
    <message>
        <source>Справка подкоманды: gasarchive-cli instrument SUBCOMMAND --help</source>
        <translation>A subcommand&apos;s help: gasarchive-cli instrument SUBCOMMAND --help</translation>
    </message>
    <message>
        <source>добавить прибор в реестр</source>
        <translation>add an instrument to the registry</translation>
    </message>
    <message>
        <source>изменить модель, заводской номер или заметки прибора</source>
        <translation>change an instrument&apos;s model, serial number or notes</translation>
    </message>
    <message>
        <source>показать приборы: последнее добавление, записи, срок поверки</source>
        <translation>show the instruments: last addition, records, calibration due</translation>
    </message>
    <message>
        <source>показать прибор со всеми поверками и проверками срабатывания</source>
        <translation>show an instrument with all its calibrations and bump tests</translation>
    </message>
    <message>
        <source>записать поверку прибора</source>
        <translation>record an instrument&apos;s calibration</translation>
    </message>
    <message>
        <source>записать проверку срабатывания прибора</source>
        <translation>record an instrument&apos;s bump test</translation>
    </message>
    <message>
        <source>Добавляет прибор в реестр истории. Прибор, в историю которого уже добавлялись записи, в реестре уже есть: его данные задаёт set.</source>
        <translation>Adds an instrument to the history&apos;s registry. An instrument whose records were added is in the registry already: set gives it its details.</translation>
    </message>
    <message>
        <source>имя прибора, под которым хранятся его записи</source>
        <translation>the instrument&apos;s name, the one its records are kept under</translation>
    </message>
    <message>
        <source>модель прибора</source>
        <translation>the instrument&apos;s model</translation>
    </message>
    <message>
        <source>заводской номер</source>
        <translation>the serial number</translation>
    </message>
    <message>
        <source>заметки</source>
        <translation>notes</translation>
    </message>
    <message>
        <source>Изменяет данные прибора реестра; не названные параметры остаются как были.</source>
        <translation>Changes the details of an instrument of the registry; details not named stay as they were.</translation>
    </message>
    <message>
        <source>имя прибора</source>
        <translation>the instrument&apos;s name</translation>
    </message>
    <message>
        <source>Показывает приборы реестра: модель, заводской номер, число записей, когда записи добавлялись последний раз и до какой даты действует поверка; просроченная поверка отмечена.</source>
        <translation>Shows the instruments of the registry: model, serial number, record count, when records were last added and the date the calibration is due; an overdue calibration is marked.</translation>
    </message>
    <message>
        <source>Показывает прибор реестра со всеми его поверками и проверками срабатывания.</source>
        <translation>Shows an instrument of the registry with all its calibrations and bump tests.</translation>
    </message>
    <message>
        <source>Записывает поверку прибора. Дата следующей поверки последней записанной поверки — срок, который показывает list; считывание прибора с просроченной поверкой пишет предупреждение (считывание выполняется).</source>
        <translation>Records an instrument&apos;s calibration. The next date of the latest calibration is the due date list shows; a download of an instrument whose calibration is overdue writes a warning (the download goes on).</translation>
    </message>
    <message>
        <source>дата поверки, YYYY-MM-DD или DD.MM.YYYY</source>
        <translation>the day of the calibration, YYYY-MM-DD or DD.MM.YYYY</translation>
    </message>
    <message>
        <source>дата следующей поверки</source>
        <translation>the date the next calibration is due</translation>
    </message>
    <message>
        <source>кто поверял</source>
        <translation>who calibrated it</translation>
    </message>
    <message>
        <source>номер свидетельства о поверке</source>
        <translation>the calibration certificate&apos;s number</translation>
    </message>
    <message>
        <source>Записывает проверку срабатывания прибора поверочным газом.</source>
        <translation>Records a bump test of the instrument with a test gas.</translation>
    </message>
    <message>
        <source>дата проверки, YYYY-MM-DD или DD.MM.YYYY</source>
        <translation>the day of the test, YYYY-MM-DD or DD.MM.YYYY</translation>
    </message>
    <message>
        <source>газ проверки</source>
        <translation>the test gas</translation>
    </message>
    <message>
        <source>проверка пройдена или нет</source>
        <translation>whether the test was passed</translation>
    </message>
    <message>
        <source>кто проверял</source>
        <translation>who tested it</translation>
    </message>
    <message>
        <source>реестр приборов: модель, заводской номер, поверки, проверки срабатывания</source>
        <translation>the instrument registry: model, serial number, calibrations, bump tests</translation>
    </message>
    <message>
        <source>Записывает анализ таблицы отчётом PDF (A4, векторный): прибор, оператор, место и задание, период, смены, время составления с часовым поясом; пределы с их видами и единицы (разделы [Limits] и [Units] settings.ini); для каждого вещества график по его данным и показатели смен; показатели за период, эпизоды и пояснения. Значение выше предела своего вида отмечено знаком ▲, жирным и красным. Страницы пронумерованы «Страница N из M».</source>
        <translation>Writes the analysis of the table as a PDF report (A4, vector): the instrument, operator, location and task, the period, the shifts, when it was made with its time zone; the limits by kind and the units (settings.ini’s [Limits] and [Units]); for each substance a chart over its own data and its shifts’ figures; the figures of the period, the episodes and what the figures mean. A figure above the limit of its kind is marked with ▲, bold and red. Pages are numbered “Page N of M”.</translation>
    </message>
    <message>
        <source>кто измерял; без параметра — как в последнем отчёте окна (раздел [Report])</source>
        <translation>who measured; without it, as in the window’s last report ([Report])</translation>
    </message>
    <message>
        <source>место измерений; без параметра — из раздела [Report]</source>
        <translation>where; without it, from [Report]</translation>
    </message>
    <message>
        <source>задание или цель измерений; без параметра — из раздела [Report]</source>
        <translation>the task or purpose; without it, from [Report]</translation>
    </message>
</context>
</TS>
