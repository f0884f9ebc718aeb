<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>AnalysisWindow</name>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>Анализ</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Двойной щелчок: показать эпизод на графике и выделить его строки в таблице</source>
        <translation>Double-click: show the episode on the chart and select its rows in the table</translation>
    </message>
    <message>
        <source>Весь период</source>
        <translation>Whole period</translation>
    </message>
    <message>
        <source>Отчёт…</source>
        <translation>Report…</translation>
    </message>
    <message>
        <source>Показатели</source>
        <translation>Figures</translation>
    </message>
    <message>
        <source>Эпизоды превышения порогов</source>
        <translation>Threshold episodes</translation>
    </message>
    <message>
        <source>Веществ: %1, эпизодов: %2</source>
        <translation>Substances: %1, episodes: %2</translation>
    </message>
    <message>
        <source>; строк без даты или значения: %1</source>
        <translation>; rows without a date or value: %1</translation>
    </message>
    <message>
        <source>Строки эпизода не выделены: таблица изменилась после анализа. Выберите «Анализ» снова.</source>
        <translation>The episode&apos;s rows were not selected: the table has changed since the analysis. Choose “Analysis” again.</translation>
    </message>
    <message>
        <source>Предел «%1» не число.</source>
        <translation>Limit “%1” is not a number.</translation>
    </message>
    <message>
        <source>Предел вещества «%1» не сохранить: %2.</source>
        <translation>The limit of substance “%1” cannot be saved: %2.</translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Отчёт сохранён: %1</source>
        <translation>Report saved: %1</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Порог 2</source>
        <translation>Threshold 2</translation>
    </message>
    <message>
        <source>Порог 1</source>
        <translation>Threshold 1</translation>
    </message>
    <message>
        <source>Вещество</source>
        <translation>Substance</translation>
    </message>
    <message>
        <source>Показаний</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>Отказов</source>
        <translation>Failures</translation>
    </message>
    <message>
        <source>Мин.</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Макс.</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Макс. 15 мин</source>
        <translation>Max. 15 min</translation>
    </message>
    <message>
        <source>Макс. 8 ч</source>
        <translation>Max. 8 h</translation>
    </message>
    <message>
        <source>Эпизодов</source>
        <translation>Episodes</translation>
    </message>
    <message>
        <source>Первое</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Последнее</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Часов</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Предел</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Наибольшее среднее за 15 минут от момента показания; время без данных считается нулём</source>
        <translation>Highest mean over 15 minutes from a reading; time without data counts as zero</translation>
    </message>
    <message>
        <source>Наибольшее среднее за 8 часов от момента показания; время без данных считается нулём</source>
        <translation>Highest mean over 8 hours from a reading; time without data counts as zero</translation>
    </message>
    <message>
        <source>Время, покрытое показаниями</source>
        <translation>Time covered by readings</translation>
    </message>
    <message>
        <source>Предел вещества: значения выше него выделяются красным. Пусто — без предела</source>
        <translation>The substance&apos;s limit: values above it are marked red. Empty: no limit</translation>
    </message>
    <message>
        <source>Предел не задать: %1</source>
        <translation>No limit can be set: %1</translation>
    </message>
</context>
</TS>
