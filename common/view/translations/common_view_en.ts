<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>GuardedApplication</name>
    <message>
        <source>Недостаточно памяти: команда не выполнена.</source>
        <translation>Out of memory: the command was not carried out.</translation>
    </message>
</context>
</TS>
