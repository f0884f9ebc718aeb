<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>TableFile</name>
    <message>
        <source>Документ Excel (*.xlsx *.xls)</source>
        <translation>Excel workbook (*.xlsx *.xls)</translation>
    </message>
</context>
</TS>
