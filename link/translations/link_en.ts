<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>DownloadMessages</name>
    <message>
        <source>Порт закрыт. Не удалось инициировать опрос концентрации.</source>
        <translation>Port closed. Could not start polling the concentration.</translation>
    </message>
    <message>
        <source>Прочитано неверное количество байт!</source>
        <translation>Wrong number of bytes read!</translation>
    </message>
    <message>
        <source>Проверьте порт!</source>
        <translation>Check the port!</translation>
    </message>
    <message>
        <source>(имя не задано)</source>
        <translation>(no name given)</translation>
    </message>
    <message>
        <source>драйвер не принял настройки линии (%1 бод, 8 бит данных, без контроля чётности, 1 стоповый бит)</source>
        <translation>the driver refused the line settings (%1 baud, 8 data bits, no parity, 1 stop bit)</translation>
    </message>
    <message>
        <source>имя порта не задано</source>
        <translation>no port name given</translation>
    </message>
    <message>
        <source>этому имени не соответствует ни одно устройство</source>
        <translation>no device goes by this name</translation>
    </message>
    <message>
        <source>устройство не найдено (адаптер отключён?)</source>
        <translation>device not found (adapter unplugged?)</translation>
    </message>
    <message>
        <source>нет доступа: пользователю нужен доступ к последовательным портам (в Debian — группа dialout)</source>
        <translation>access denied: the user needs access to serial ports (on Debian, the dialout group)</translation>
    </message>
    <message>
        <source>порт не открывается</source>
        <translation>the port does not open</translation>
    </message>
    <message>
        <source>порт не открывается (%1)</source>
        <translation>the port does not open (%1)</translation>
    </message>
    <message>
        <source>Порт %1, %2 бод: %3.</source>
        <translation>Port %1, %2 baud: %3.</translation>
    </message>
    <message>
        <source>прибор не ответил за 27 с</source>
        <translation>the instrument did not answer within 27 s</translation>
    </message>
    <message>
        <source>ответ короче %1 байт (пришло %2)</source>
        <translation>reply shorter than %1 bytes (%2 arrived)</translation>
    </message>
    <message>
        <source>пауза дольше 200 мс внутри ответа (до неё пришло %1 байт)</source>
        <translation>a pause longer than 200 ms within the reply (%1 bytes arrived before it)</translation>
    </message>
    <message>
        <source>ответ длиннее %1 байт (пришло %2)</source>
        <translation>reply longer than %1 bytes (%2 arrived)</translation>
    </message>
    <message>
        <source>ответ повреждён: неверная контрольная сумма</source>
        <translation>reply damaged: wrong checksum</translation>
    </message>
    <message>
        <source>ответы на один и тот же запрос различаются, а контрольной суммы в них нет</source>
        <translation>replies to the same request differ, and they carry no checksum</translation>
    </message>
    <message>
        <source>связь с портом потеряна (устройство отключено?)</source>
        <translation>connection to the port lost (device unplugged?)</translation>
    </message>
    <message>
        <source>связь с портом потеряна после %1 байт ответа (устройство отключено?)</source>
        <translation>connection to the port lost after %1 bytes of the reply (device unplugged?)</translation>
    </message>
    <message>
        <source>ответ в порядке</source>
        <translation>reply in order</translation>
    </message>
    <message>
        <source>блок %1 (адрес 0x%2)</source>
        <translation>block %1 (address 0x%2)</translation>
    </message>
    <message>
        <source>%1: %2. Повторный запрос %3 из %4.</source>
        <translation>%1: %2. Asking again, %3 of %4.</translation>
    </message>
    <message>
        <source>Порт %1, %2 бод, %3: %4.</source>
        <translation>Port %1, %2 baud, %3: %4.</translation>
    </message>
    <message>
        <source> Повторных запросов: %1.</source>
        <translation> Repeated requests: %1.</translation>
    </message>
    <message>
        <source>Ответы прибора не содержат контрольной суммы: проверяется только их длина.</source>
        <translation>The instrument&apos;s replies carry no checksum: only their length is checked.</translation>
    </message>
    <message>
        <source>Считывание началось</source>
        <translation>Reading started</translation>
    </message>
    <message>
        <source>Считывание остановлено пользователем</source>
        <translation>Reading stopped by the user</translation>
    </message>
    <message>
        <source>Не очищается!</source>
        <translation>Not purged!</translation>
    </message>
    <message>
        <source>порт занят другой программой: %1</source>
        <translation>the port is in use by another program: %1</translation>
    </message>
    <message>
        <source>порт занят другой программой (возможно, %1)</source>
        <translation>the port is in use by another program (perhaps %1)</translation>
    </message>
    <message>
        <source>порт занят другой программой</source>
        <translation>the port is in use by another program</translation>
    </message>
    <message>
        <source>%1 (pid %2)</source>
        <translation>%1 (pid %2)</translation>
    </message>
    <message>
        <source>ModemManager проверяет каждый новый адаптер как модем: подождите полминуты после подключения или запретите ему этот адаптер правилом udev (см. README).</source>
        <translation>ModemManager tries every new adapter as a modem: wait half a minute after plugging it in, or keep it off this adapter with a udev rule (see the README).</translation>
    </message>
    <message>
        <source>brltty забирает себе адаптеры, похожие на брайлевский дисплей: если такого дисплея нет, удалите его (sudo apt remove brltty) и подключите адаптер заново.</source>
        <translation>brltty takes adapters that look like a braille display: if there is no such display, remove it (sudo apt remove brltty) and plug the adapter in again.</translation>
    </message>
    <message>
        <source>Последовательных портов сейчас нет.</source>
        <translation>There are no serial ports now.</translation>
    </message>
    <message>
        <source>Сейчас подключены: %1.</source>
        <translation>Ports there now: %1.</translation>
    </message>
    <message>
        <source>Порт %1 не найден (адаптер отключён?). %2</source>
        <translation>Port %1 not found (adapter unplugged?). %2</translation>
    </message>
    <message>
        <source>Обмен с прибором записывается в %1</source>
        <translation>The exchange with the instrument is traced to %1</translation>
    </message>
    <message>
        <source>Обмен с прибором не записывается: %1 не открывается (%2)</source>
        <translation>The exchange with the instrument is not traced: %1 does not open (%2)</translation>
    </message>
</context>
<context>
    <name>potok</name>
    <message>
        <source>Получено: %1 Байт</source>
        <translation>Received: %1 bytes</translation>
    </message>
    <message>
        <source>Получено: %1 KБ</source>
        <translation>Received: %1 KB</translation>
    </message>
</context>
</TS>
