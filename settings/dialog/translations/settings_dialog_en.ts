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
    <message>
        <source>Поднять линии:</source>
        <translation>Raise lines:</translation>
    </message>
    <message>
        <source>Держать линию %1 поднятой всё считывание: для кабеля, который берёт от неё питание</source>
        <translation>Hold the %1 line high for the whole download: for a cable that takes its power from it</translation>
    </message>
    <message>
        <source>Повторы:</source>
        <translation>Retries:</translation>
    </message>
    <message>
        <source>Сколько раз переспросить повреждённый блок</source>
        <translation>How often a damaged block is asked again</translation>
    </message>
    <message>
        <source>Повторы «%1» не подходят: введите целое число от 0 до 9.</source>
        <translation>Retries “%1” will not do: type a whole number from 0 to 9.</translation>
    </message>
</context>
</TS>
