<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>HistoryAdd</name>
    <message>
        <source>добавление</source>
        <translation>adding</translation>
    </message>
    <message>
        <source>, повторов в источнике %1</source>
        <translation>, %1 repeated within the source</translation>
    </message>
    <message>
        <source>история %1: «%2» не добавлено в %3</source>
        <translation>history %1: “%2” was not added to %3</translation>
    </message>
</context>
<context>
    <name>HistoryCheck</name>
    <message>
        <source>в таблице %1 строка %2 ссылается на отсутствующую строку таблицы %3</source>
        <translation>table %1, row %2 refers to a missing row of table %3</translation>
    </message>
    <message>
        <source>чтение всех строк таблиц (%1)</source>
        <translation>reading every row of the tables (%1)</translation>
    </message>
    <message>
        <source>; индексы не проверены: в базе нет расширения amcheck (CREATE EXTENSION amcheck)</source>
        <translation>; indexes not checked: the database has no amcheck extension (CREATE EXTENSION amcheck)</translation>
    </message>
</context>
<context>
    <name>HistoryDatabase</name>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>история %1 не открывается: это не файл</source>
        <translation>history %1 does not open: it is not a file</translation>
    </message>
    <message>
        <source>история %1 не открывается: нет драйвера Qt SQL %2 (пакет %3)</source>
        <translation>history %1 does not open: no Qt SQL driver %2 (package %3)</translation>
    </message>
    <message>
        <source>история %1 не открывается: %2</source>
        <translation>history %1 does not open: %2</translation>
    </message>
    <message>
        <source>%1 — база данных, но не история GasArchive; она не изменена</source>
        <translation>%1 is a database but not a GasArchive history; it is unchanged</translation>
    </message>
    <message>
        <source>файл истории %1 не является базой данных SQLite (%2); он не изменён</source>
        <translation>history file %1 is not an SQLite database (%2); it is unchanged</translation>
    </message>
    <message>
        <source>файл истории %1 повреждён (%2); он не изменён</source>
        <translation>history file %1 is damaged (%2); it is unchanged</translation>
    </message>
    <message>
        <source>история %1 недоступна для записи: %2</source>
        <translation>history %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>база истории %1 повреждена: %2</source>
        <translation>history database %1 is damaged: %2</translation>
    </message>
    <message>
        <source>история %1: ошибка базы данных (%2): %3</source>
        <translation>history %1: database error (%2): %3</translation>
    </message>
    <message>
        <source>чтение версии схемы</source>
        <translation>reading the schema version</translation>
    </message>
    <message>
        <source>чтение схемы</source>
        <translation>reading the schema</translation>
    </message>
    <message>
        <source>чтение записей</source>
        <translation>reading records</translation>
    </message>
    <message>
        <source>добавления</source>
        <translation>adding</translation>
    </message>
    <message>
        <source>сервер истории %1 не ответил за %2 с ([History] ConnectTimeout)</source>
        <translation>the history server %1 did not answer within %2 s ([History] ConnectTimeout)</translation>
    </message>
    <message>
        <source>; ничего не добавлено</source>
        <translation>; nothing added</translation>
    </message>
    <message>
        <source>история %1 занята другим процессом дольше %2 с%3</source>
        <translation>history %1 has been busy with another process for more than %2 s%3</translation>
    </message>
    <message>
        <source>история %1 не читается: %2</source>
        <translation>history %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>сервер истории %1 не ответил за %2 с; связь с ним прервана%3</source>
        <translation>the history server %1 did not answer within %2 s; the connection was cut%3</translation>
    </message>
    <message>
        <source>связь с сервером истории %1 потеряна: %2%3</source>
        <translation>connection to the history server %1 lost: %2%3</translation>
    </message>
    <message>
        <source>история %1 занята другим сеансом дольше %2 с%3</source>
        <translation>history %1 has been busy with another session for more than %2 s%3</translation>
    </message>
    <message>
        <source>сервер истории %1 не выполнил запрос за %2 с ([History] StatementTimeout)%3</source>
        <translation>the history server %1 did not finish a statement within %2 s ([History] StatementTimeout)%3</translation>
    </message>
    <message>
        <source>история %1 отсюда не читается: последние добавления ещё в её журнале %2, а он читается только с правом изменять папку; откройте историю один раз с этим правом или скопируйте оба файла в свою папку</source>
        <translation>history %1 cannot be read from here: its latest additions are still in its log %2, which is read only with the right to change the folder; open the history once with that right, or copy both files into a folder of your own</translation>
    </message>
    <message>
        <source>история %1 записана более новой версией GasArchive: она требует схему %2, а эта программа читает схемы до %3; обновите программу. История не изменена</source>
        <translation>history %1 was written by a newer version of GasArchive: it needs schema %2, and this program reads schemas up to %3; update the program. The history is unchanged</translation>
    </message>
    <message>
        <source>обновление схемы</source>
        <translation>schema upgrade</translation>
    </message>
</context>
<context>
    <name>HistoryLocation</name>
    <message>
        <source>неверный адрес базы истории «%1»: %2</source>
        <translation>wrong history database address “%1”: %2</translation>
    </message>
    <message>
        <source>не указано имя базы</source>
        <translation>no database name given</translation>
    </message>
    <message>
        <source>не указан файл истории</source>
        <translation>no history file given</translation>
    </message>
    <message>
        <source>ожидается postgresql://ПОЛЬЗОВАТЕЛЬ@ХОСТ[:ПОРТ]/БАЗА, sqlite:ПУТЬ или путь к файлу</source>
        <translation>expected postgresql://USER@HOST[:PORT]/DATABASE, sqlite:PATH or a file path</translation>
    </message>
    <message>
        <source>неверное значение параметра «%1»</source>
        <translation>wrong value of parameter “%1”</translation>
    </message>
    <message>
        <source>параметр «%1» не поддерживается (можно host, port, user, password, dbname, sslmode и schema)</source>
        <translation>parameter “%1” is not supported (host, port, user, password, dbname, sslmode and schema are)</translation>
    </message>
</context>
<context>
    <name>HistoryNames</name>
    <message>
        <source>длиннее %1 знаков</source>
        <translation>longer than %1 characters</translation>
    </message>
    <message>
        <source>в нём управляющие символы</source>
        <translation>it holds control characters</translation>
    </message>
    <message>
        <source>%1 «%2» не записывается в историю: %3; ничего не добавлено</source>
        <translation>%1 “%2” cannot go into the history: %3; nothing added</translation>
    </message>
    <message>
        <source>имя прибора</source>
        <translation>instrument name</translation>
    </message>
    <message>
        <source>вещество</source>
        <translation>substance</translation>
    </message>
</context>
<context>
    <name>InstrumentRegistry</name>
    <message>
        <source>реестр приборов</source>
        <translation>instrument registry</translation>
    </message>
    <message>
        <source>в истории %1 нет прибора «%2»</source>
        <translation>history %1 has no instrument “%2”</translation>
    </message>
    <message>
        <source>прибор «%1» в истории %2 уже есть</source>
        <translation>instrument “%1” is in history %2 already</translation>
    </message>
    <message>
        <source>поверка прибора «%1» просрочена: срок %2</source>
        <translation>the calibration of instrument “%1” is overdue: it was due %2</translation>
    </message>
</context>
</TS>
