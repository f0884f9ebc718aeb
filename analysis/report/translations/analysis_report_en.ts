<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>AnalysisReport</name>
    <message>
        <source>вещество «%1»</source>
        <translation>substance “%1”</translation>
    </message>
    <message>
        <source>с %1</source>
        <translation>from %1</translation>
    </message>
    <message>
        <source>по %1</source>
        <translation>to %1</translation>
    </message>
    <message>
        <source>Отчёт об измерениях</source>
        <translation>Measurement report</translation>
    </message>
    <message>
        <source>Прибор: %1</source>
        <translation>Instrument: %1</translation>
    </message>
    <message>
        <source>Источник: %1</source>
        <translation>Source: %1</translation>
    </message>
    <message>
        <source>Период: %1 — %2</source>
        <translation>Period: %1 – %2</translation>
    </message>
    <message>
        <source>Период: показаний нет</source>
        <translation>Period: no readings</translation>
    </message>
    <message>
        <source>Отбор строк: %1</source>
        <translation>Rows selected: %1</translation>
    </message>
    <message>
        <source>Отчёт составлен: %1</source>
        <translation>Report made: %1</translation>
    </message>
    <message>
        <source>Строк без даты или значения (не учтены): %1</source>
        <translation>Rows without a date or value (not counted): %1</translation>
    </message>
    <message>
        <source>показания</source>
        <translation>readings</translation>
    </message>
    <message>
        <source>предел</source>
        <translation>limit</translation>
    </message>
    <message>
        <source>Порог 1</source>
        <translation>Threshold 1</translation>
    </message>
    <message>
        <source>Порог 2</source>
        <translation>Threshold 2</translation>
    </message>
    <message>
        <source>Отказ</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source> (предел %1)</source>
        <translation> (limit %1)</translation>
    </message>
    <message>
        <source>Показатели</source>
        <translation>Figures</translation>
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
        <source>Эпизодов</source>
        <translation>Episodes</translation>
    </message>
    <message>
        <source>Первое показание</source>
        <translation>First reading</translation>
    </message>
    <message>
        <source>Последнее показание</source>
        <translation>Last reading</translation>
    </message>
    <message>
        <source>Часов с данными</source>
        <translation>Hours with data</translation>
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
        <source>Наибольшее среднее за 15 мин</source>
        <translation>Highest 15 min mean</translation>
    </message>
    <message>
        <source>Наибольшее среднее за 8 ч</source>
        <translation>Highest 8 h mean</translation>
    </message>
    <message>
        <source>Предел</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Показание действует до следующей строки того же вещества, но не дольше 10 минут; время без данных считается нулём.</source>
        <translation>A reading holds until the next row of the same substance, but no longer than 10 minutes; time without data counts as zero.</translation>
    </message>
    <message>
        <source>Наибольшее среднее — по окнам 15 минут и 8 часов, начинающимся с показания. Значения выше предела выделены красным.</source>
        <translation>Highest means are over windows of 15 minutes and 8 hours starting at a reading. Values above the limit are marked red.</translation>
    </message>
    <message>
        <source>Эпизоды превышения порогов</source>
        <translation>Threshold episodes</translation>
    </message>
    <message>
        <source>Эпизодов нет.</source>
        <translation>No episodes.</translation>
    </message>
    <message>
        <source>Не удалось записать отчёт &quot;%1&quot;. %2</source>
        <translation>Could not write the report &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Это папка.</source>
        <translation>It is a folder.</translation>
    </message>
    <message>
        <source>Не удалось начать страницу PDF.</source>
        <translation>Could not start a PDF page.</translation>
    </message>
    <message>
        <source>Не удалось завершить PDF.</source>
        <translation>Could not finish the PDF.</translation>
    </message>
    <message>
        <source>Нет показаний</source>
        <translation>No readings</translation>
    </message>
    <message>
        <source>Страница %1</source>
        <translation>Page %1</translation>
    </message>
</context>
</TS>
