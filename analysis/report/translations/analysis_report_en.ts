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
        <source>, модель %1</source>
        <translation>, model %1</translation>
    </message>
    <message>
        <source>, заводской № %1</source>
        <translation>, serial number %1</translation>
    </message>
    <message>
        <source>Поверка (калибровка): %1, действительна до %2</source>
        <translation>Calibration: %1, valid until %2</translation>
    </message>
    <message>
        <source>Поверка (калибровка): %1</source>
        <translation>Calibration: %1</translation>
    </message>
    <message>
        <source>Поверка (калибровка) действительна до %1</source>
        <translation>Calibration valid until %1</translation>
    </message>
    <message>
        <source>Поверка (калибровка): сведений нет</source>
        <translation>Calibration: not known</translation>
    </message>
    <message>
        <source>Смены: календарные сутки (00:00-24:00)</source>
        <translation>Shifts: calendar days (00:00-24:00)</translation>
    </message>
    <message>
        <source>Смены: %1 каждого дня</source>
        <translation>Shifts: %1 each day</translation>
    </message>
    <message>
        <source> (смена через полночь относится к дню своего начала)</source>
        <translation> (a shift across midnight belongs to the day it starts on)</translation>
    </message>
    <message>
        <source>Оператор: %1</source>
        <translation>Operator: %1</translation>
    </message>
    <message>
        <source>Место измерений: %1</source>
        <translation>Location: %1</translation>
    </message>
    <message>
        <source>Задание: %1</source>
        <translation>Task: %1</translation>
    </message>
    <message>
        <source>Время показаний — по часам прибора, как оно записано в архиве, без поправки на часовой пояс.</source>
        <translation>Reading times are the instrument’s own clock, as the archive holds them, with no time zone applied.</translation>
    </message>
    <message>
        <source>Пределы и единицы</source>
        <translation>Limits and units</translation>
    </message>
    <message>
        <source>Единицы</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Предел 8 ч (СВ за смену)</source>
        <translation>8-hour limit (TWA of a shift)</translation>
    </message>
    <message>
        <source>Предел 15 мин (кратковременный)</source>
        <translation>15-minute limit (short-term)</translation>
    </message>
    <message>
        <source>Потолок (наибольшее показание)</source>
        <translation>Ceiling (highest reading)</translation>
    </message>
    <message>
        <source>не заданы</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Показатели за период</source>
        <translation>Figures of the period</translation>
    </message>
    <message>
        <source>Часов отказа</source>
        <translation>Failed hours</translation>
    </message>
    <message>
        <source>Наиб. за 15 мин</source>
        <translation>Highest 15 min</translation>
    </message>
    <message>
        <source>Начало 15 мин</source>
        <translation>15 min start</translation>
    </message>
    <message>
        <source>Наиб. СВ 8 ч</source>
        <translation>Highest 8 h TWA</translation>
    </message>
    <message>
        <source>Смена наиб. СВ</source>
        <translation>Shift of highest TWA</translation>
    </message>
    <message>
        <source>Как получены показатели</source>
        <translation>How the figures are found</translation>
    </message>
    <message>
        <source>Показание действует от своего времени до следующей строки того же вещества, но не дольше 10 минут. Время после строки «Отказ» — время отказа; время, которое не покрывает ни одна строка, — без данных. В средних за 15 минут и за смену время отказа и время без данных считаются нулём.</source>
        <translation>A reading holds from its time until the substance’s next row, at most 10 minutes. Time after a “Failure” row is failed time; time no row holds has no data. In the 15-minute and shift averages failed time and time without data count as zero.</translation>
    </message>
    <message>
        <source>СВ 8 ч (средневзвешенная за смену): сумма «концентрация × время» за смену, делённая на 8 часов, каким бы ни было время смены (так считают OSHA 29 CFR 1910.1000(d) и EH40). Наибольшее СВ 8 ч — у смены, указанной рядом.</source>
        <translation>8 h TWA (time-weighted average of a shift): the sum of concentration × time over the shift divided by 8 hours, however long the shift (as OSHA 29 CFR 1910.1000(d) and EH40 count it). The highest 8 h TWA is that of the shift named beside it.</translation>
    </message>
    <message>
        <source>Наибольшее за 15 минут: наибольшее среднее по любым 15 минутам подряд, с какой бы секунды они ни начинались; в таблице смен — по 15 минутам внутри смены. «Начало 15 мин» — когда начинаются такие 15 минут.</source>
        <translation>Highest 15 minutes: the highest average over any 15 consecutive minutes, whatever second they start at; in the shifts table, over 15 minutes inside the shift. “15 min start” is when those 15 minutes begin.</translation>
    </message>
    <message>
        <source>Мин., макс., среднее, число показаний и эпизоды — по строкам в периоде отчёта; часы — время, покрытое показаниями (и отказами) в периоде.</source>
        <translation>Min., max., mean, the number of readings and the episodes are of the rows in the report’s period; hours are the time held by readings (and failures) in the period.</translation>
    </message>
    <message>
        <source>Пределы: предел 8 ч сравнивается с СВ 8 ч каждой смены, предел 15 мин — с наибольшим за 15 минут, потолок — с наибольшим показанием. Значение выше своего предела отмечено знаком ▲, жирным шрифтом и красным цветом.</source>
        <translation>Limits: the 8-hour limit is compared with each shift’s 8 h TWA, the 15-minute limit with the highest 15 minutes, the ceiling with the highest reading. A figure above its limit is marked with ▲, in bold and red.</translation>
    </message>
    <message>
        <source>Эпизод — подряд идущие показания с отметкой «Порог 1» или «Порог 2»; его длительность — до конца действия последнего отмеченного показания.</source>
        <translation>An episode is a run of consecutive readings marked “Threshold 1” or “Threshold 2”; it lasts until the end of its last marked reading’s hold.</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>штриховые линии — пределы</source>
        <translation>dashed lines: limits</translation>
    </message>
    <message>
        <source>СВ 8 ч</source>
        <translation>8 h TWA</translation>
    </message>
    <message>
        <source>Смена</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Часов</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Отказ, ч</source>
        <translation>Failed, h</translation>
    </message>
    <message>
        <source>Месяц</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Смен</source>
        <translation>Shifts</translation>
    </message>
    <message>
        <source>Наиб. </source>
        <translation>Highest </translation>
    </message>
    <message>
        <source>Смен выше предела</source>
        <translation>Shifts over a limit</translation>
    </message>
    <message>
        <source>В периоде отчёта строк этого вещества нет.</source>
        <translation>The substance has no rows in the report’s period.</translation>
    </message>
    <message>
        <source>Смены</source>
        <translation>Shifts</translation>
    </message>
    <message>
        <source>Смены по месяцам (смен %1: по строке на месяц)</source>
        <translation>Shifts by month (%1 shifts: a row a month)</translation>
    </message>
    <message>
        <source>Смены выше предела: %1, первые %2</source>
        <translation>Shifts over a limit: %1, the first %2</translation>
    </message>
    <message>
        <source>Смены выше предела: %1</source>
        <translation>Shifts over a limit: %1</translation>
    </message>
    <message>
        <source>Эпизодов %1 — по строке на вещество и месяц; все эпизоды по одному выводит gasarchive-cli episodes.</source>
        <translation>%1 episodes, a row a substance and month; gasarchive-cli episodes lists them one by one.</translation>
    </message>
    <message>
        <source>Из них «Порог 2»</source>
        <translation>Of them “Threshold 2”</translation>
    </message>
    <message>
        <source>Общая длительность</source>
        <translation>Total duration</translation>
    </message>
    <message>
        <source>Самый долгий</source>
        <translation>Longest</translation>
    </message>
    <message>
        <source>Пик</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>Начало эпизода с пиком</source>
        <translation>Start of the episode with the peak</translation>
    </message>
</context>
<context>
    <name>LimitLabels</name>
    <message>
        <source>предел 8 ч (СВ)</source>
        <translation>8 h limit (TWA)</translation>
    </message>
    <message>
        <source>предел 15 мин</source>
        <translation>15 min limit</translation>
    </message>
    <message>
        <source>потолок</source>
        <translation>ceiling</translation>
    </message>
</context>
</TS>
