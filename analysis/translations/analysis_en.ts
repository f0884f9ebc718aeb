<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>Episodes</name>
    <message>
        <source>Вещество</source>
        <translation>Substance</translation>
    </message>
    <message>
        <source>Порог</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Конец</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Длительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Пик</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>Показаний</source>
        <translation>Readings</translation>
    </message>
</context>
<context>
    <name>FigureText</name>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 ч %2 мин</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 сут %2 ч</source>
        <translation>%1 d %2 h</translation>
    </message>
</context>
<context>
    <name>Limits</name>
    <message>
        <source>пустое название</source>
        <translation>empty name</translation>
    </message>
    <message>
        <source>пробелы по краям названия</source>
        <translation>spaces at the ends of the name</translation>
    </message>
    <message>
        <source>в названии есть «=» или перевод строки</source>
        <translation>the name holds “=” or a line break</translation>
    </message>
    <message>
        <source>название начинается с «[» или «;»</source>
        <translation>the name starts with “[” or “;”</translation>
    </message>
</context>
</TS>
