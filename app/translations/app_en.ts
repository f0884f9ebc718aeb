<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>FileDialogTexts</name>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>HistoryDialog</name>
    <message>
        <source>История прибора</source>
        <translation>Instrument history</translation>
    </message>
    <message>
        <source>все вещества</source>
        <translation>all substances</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Прибор:</source>
        <translation>Instrument:</translation>
    </message>
    <message>
        <source>С:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>По:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Вещество:</source>
        <translation>Substance:</translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>HistoryMenu</name>
    <message>
        <source>История не записана: </source>
        <translation>History not written: </translation>
    </message>
    <message>
        <source>В историю прибора «%1» добавлено новых записей: %2, уже известных: %3</source>
        <translation>Added to the history of instrument “%1”: %2 new records, %3 already known</translation>
    </message>
    <message>
        <source>; строк без даты и времени (не записей) пропущено: %1</source>
        <translation>; %1 rows without a date and time (not records) skipped</translation>
    </message>
    <message>
        <source>История</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Добавить таблицу в историю</source>
        <translation>Add table to history</translation>
    </message>
    <message>
        <source>Открыть историю прибора...</source>
        <translation>Open instrument history...</translation>
    </message>
    <message>
        <source>История не открыта: </source>
        <translation>History not opened: </translation>
    </message>
    <message>
        <source>«%1» с %2 по %3%4</source>
        <translation>“%1” from %2 to %3%4</translation>
    </message>
    <message>
        <source>Открыта история прибора %1: записей %2</source>
        <translation>Opened the history of instrument %1: %2 records</translation>
    </message>
    <message>
        <source>Приборы...</source>
        <translation>Instruments...</translation>
    </message>
    <message>
        <source>Считывания добавляются в историю прибора «%1»</source>
        <translation>Downloads are added to the history of instrument “%1”</translation>
    </message>
</context>
<context>
    <name>InstrumentsDialog</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Приборы</source>
        <translation>Instruments</translation>
    </message>
    <message>
        <source>Прибор</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Модель</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Заводской номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Последнее добавление</source>
        <translation>Last addition</translation>
    </message>
    <message>
        <source>Поверка до</source>
        <translation>Calibration due</translation>
    </message>
    <message>
        <source>Добавить...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Изменить...</source>
        <translation>Change...</translation>
    </message>
    <message>
        <source>Поверка...</source>
        <translation>Calibration...</translation>
    </message>
    <message>
        <source>Проверка срабатывания...</source>
        <translation>Bump test...</translation>
    </message>
    <message>
        <source>Считывать в этот прибор</source>
        <translation>Download into this instrument</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source> (просрочена)</source>
        <translation> (overdue)</translation>
    </message>
    <message>
        <source>Считывания добавляются в историю прибора «%1».</source>
        <translation>Downloads are added to the history of instrument “%1”.</translation>
    </message>
    <message>
        <source>Новый прибор</source>
        <translation>New instrument</translation>
    </message>
    <message>
        <source>Имя:</source>
        <translation>Name:</translation>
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
        <source>Не указано имя прибора.</source>
        <translation>No instrument name given.</translation>
    </message>
    <message>
        <source>Прибор «%1»</source>
        <translation>Instrument “%1”</translation>
    </message>
    <message>
        <source>Поверка прибора «%1»</source>
        <translation>Calibration of instrument “%1”</translation>
    </message>
    <message>
        <source>Дата:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Следующая:</source>
        <translation>Next due:</translation>
    </message>
    <message>
        <source>Кто поверял:</source>
        <translation>Calibrated by:</translation>
    </message>
    <message>
        <source>Свидетельство №:</source>
        <translation>Certificate No.:</translation>
    </message>
    <message>
        <source>Проверка срабатывания прибора «%1»</source>
        <translation>Bump test of instrument “%1”</translation>
    </message>
    <message>
        <source>Газ:</source>
        <translation>Gas:</translation>
    </message>
    <message>
        <source>Пройдена:</source>
        <translation>Passed:</translation>
    </message>
    <message>
        <source>Кто проверял:</source>
        <translation>Tested by:</translation>
    </message>
    <message>
        <source>Не указан газ проверки.</source>
        <translation>No test gas given.</translation>
    </message>
</context>
<context>
    <name>ResultsModel</name>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Концентрация</source>
        <translation>Concentration</translation>
    </message>
    <message>
        <source>Компонент</source>
        <translation>Substance</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Сервисное програмное обеспечение</source>
        <translation>Service software</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 — сервисное программное обеспечение. Версия %2</source>
        <translation>%1 service software. Version %2</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Чтение</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Программа загружена...</source>
        <translation>Program loaded...</translation>
    </message>
    <message>
        <source>Выбран порт </source>
        <translation>Port selected: </translation>
    </message>
    <message>
        <source>Скорость </source>
        <translation>Baud rate: </translation>
    </message>
    <message>
        <source>Сервисное ПО </source>
        <translation>Service software </translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Порт ещё занят остановленным считыванием: оно ждёт ответа прибора (не дольше 27 с), новое начнётся сразу после него.</source>
        <translation>The port is still held by the stopped reading: it is waiting for the instrument&apos;s reply (27 s at most); the new reading starts right after it.</translation>
    </message>
    <message>
        <source>Обработка</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>Выполнено!</source>
        <translation>Done!</translation>
    </message>
    <message>
        <source>Сохранен файл </source>
        <translation>File saved: </translation>
    </message>
    <message>
        <source>Открыт файл </source>
        <translation>File opened: </translation>
    </message>
    <message>
        <source>График построен из файла </source>
        <translation>Chart drawn from file </translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Сортировать</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Аппроксимация</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Экспорт в Excel</source>
        <translation>Export to Excel</translation>
    </message>
    <message>
        <source>Печать графика</source>
        <translation>Print chart</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Настройки COM</source>
        <translation>COM settings</translation>
    </message>
    <message>
        <source>Анализ</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Экспортирован файл </source>
        <translation>File exported: </translation>
    </message>
    <message>
        <source>График напечатан на принтере </source>
        <translation>Chart printed on printer </translation>
    </message>
    <message>
        <source>График напечатан в файл </source>
        <translation>Chart printed to file </translation>
    </message>
    <message>
        <source>Файл %1 уже существует.
Заменить его?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
</context>
</TS>
