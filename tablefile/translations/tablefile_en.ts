<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>TableFile</name>
    <message>
        <source>таблицы .tx1</source>
        <translation>.tx1 tables</translation>
    </message>
    <message>
        <source>таблицы .csv</source>
        <translation>.csv tables</translation>
    </message>
    <message>
        <source>Документ Excel</source>
        <translation>Excel workbook</translation>
    </message>
    <message>
        <source>книги .xlsx</source>
        <translation>.xlsx workbooks</translation>
    </message>
    <message>
        <source>%1 или %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <translation>%1 and %2</translation>
    </message>
</context>
</TS>
