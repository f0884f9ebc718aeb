<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>ChartPrint</name>
    <message>
        <source>Не удалось начать печать: &quot;%1&quot; недоступен для вывода</source>
        <translation>Could not start printing: &quot;%1&quot; is not available for output</translation>
    </message>
    <message>
        <source>Печать на &quot;%1&quot; не удалась</source>
        <translation>Printing on &quot;%1&quot; failed</translation>
    </message>
</context>
<context>
    <name>ChartView</name>
    <message>
        <source>График</source>
        <translation>Chart</translation>
    </message>
</context>
</TS>
