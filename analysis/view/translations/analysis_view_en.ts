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
        <source>Время, покрытое показаниями</source>
        <translation>Time covered by readings</translation>
    </message>
    <message>
        <source>Смены</source>
        <translation>Shifts</translation>
    </message>
    <message>
        <source>Таблица изменилась после анализа: показано прежнее. Отчёт недоступен, пока анализ не обновлён.</source>
        <translation>The table has changed since the analysis: this is the table as it was. No report until the analysis is refreshed.</translation>
    </message>
    <message>
        <source>Обновить анализ</source>
        <translation>Refresh analysis</translation>
    </message>
    <message>
        <source>Смены (%1): %2</source>
        <translation>Shifts (%1): %2</translation>
    </message>
    <message>
        <source>Единицы вещества «%1» не сохранить: %2.</source>
        <translation>The unit of substance “%1” cannot be saved: %2.</translation>
    </message>
    <message>
        <source>Таблица изменилась после анализа. Обновите анализ, затем составьте отчёт.</source>
        <translation>The table has changed since the analysis. Refresh the analysis, then make the report.</translation>
    </message>
    <message>
        <source>Единицы</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Наиб. СВ 8 ч</source>
        <translation>Highest 8 h TWA</translation>
    </message>
    <message>
        <source>Отказ, ч</source>
        <translation>Failed, h</translation>
    </message>
    <message>
        <source>Предел 8 ч</source>
        <translation>8 h limit</translation>
    </message>
    <message>
        <source>Предел 15 мин</source>
        <translation>15 min limit</translation>
    </message>
    <message>
        <source>Потолок</source>
        <translation>Ceiling</translation>
    </message>
    <message>
        <source>Единицы показаний вещества: мг/м3, ppm, % НКПР</source>
        <translation>The unit of the substance’s readings: mg/m3, ppm, % LEL</translation>
    </message>
    <message>
        <source>Наибольшее среднее за любые 15 минут подряд; время отказа и без данных считается нулём</source>
        <translation>The highest average over any 15 consecutive minutes; failed time and time without data count as zero</translation>
    </message>
    <message>
        <source>Наибольшая средневзвешенная за смену: сумма «концентрация × время» за смену, делённая на 8 часов</source>
        <translation>The highest time-weighted average of a shift: concentration × time over the shift divided by 8 hours</translation>
    </message>
    <message>
        <source>Время отказа</source>
        <translation>Failed time</translation>
    </message>
    <message>
        <source>Предел 8 ч: сравнивается со средневзвешенной каждой смены. Пусто — без предела</source>
        <translation>8-hour limit: compared with each shift’s time-weighted average. Empty: no limit</translation>
    </message>
    <message>
        <source>Предел 15 мин: сравнивается с наибольшим средним за 15 минут. Пусто — без предела</source>
        <translation>15-minute limit: compared with the highest 15-minute average. Empty: no limit</translation>
    </message>
    <message>
        <source>Потолок: сравнивается с наибольшим показанием. Пусто — без предела</source>
        <translation>Ceiling: compared with the highest reading. Empty: no limit</translation>
    </message>
    <message>
        <source>Не задать: %1</source>
        <translation>Cannot be set: %1</translation>
    </message>
    <message>
        <source>Оператор:</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>Место измерений:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>Задание:</source>
        <translation>Task:</translation>
    </message>
    <message>
        <source>Смена</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Начало 15 мин</source>
        <translation>15 min start</translation>
    </message>
</context>
</TS>
