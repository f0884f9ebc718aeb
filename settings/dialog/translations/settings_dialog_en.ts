<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>TForm1</name>
    <message>
        <source>Скорость:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>Номер порта:</source>
        <translation>Port number:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Скорость «%1» не подходит: введите целое положительное число, например 9600.</source>
        <translation>Baud rate “%1” does not fit: enter a positive whole number, for example 9600.</translation>
    </message>
    <message>
        <source>Выбран порт </source>
        <translation>Port selected: </translation>
    </message>
</context>
</TS>
