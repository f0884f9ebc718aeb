#include "link/DownloadMessages.h"

#include "link/Protocol.h"

namespace messages {

QString PortLabel(const QString& name, const QString& device)
{
    if (name.isEmpty())
        return QStringLiteral("(имя не задано)");
    if (device.isEmpty() || device == name)
        return name;
    return QStringLiteral("%1 (%2)").arg(name, device);
}

QString SetUpFailureDetail(const OpenResult& opened, bool configureRefused)
{
    QString cause;
    if (configureRefused) {
        cause = QStringLiteral("драйвер не принял настройки линии (%1 бод, 8 бит данных, без контроля чётности, "
                               "1 стоповый бит)")
                    .arg(opened.baud);
    } else {
        switch (opened.failure) {
        case OpenFailure::NoDevice:
            cause = opened.name.isEmpty() ? QStringLiteral("имя порта не задано")
                                          : QStringLiteral("этому имени не соответствует ни одно устройство");
            break;
        case OpenFailure::Missing: cause = QStringLiteral("устройство не найдено (адаптер отключён?)"); break;
        case OpenFailure::Busy: cause = QStringLiteral("порт занят другой программой"); break;
        case OpenFailure::NoPermission:
            cause = QStringLiteral("нет доступа: пользователю нужен доступ к последовательным портам "
                                   "(в Debian — группа dialout)");
            break;
        case OpenFailure::Other:
        case OpenFailure::None:
            cause = opened.detail.isEmpty() ? QStringLiteral("порт не открывается")
                                            : QStringLiteral("порт не открывается (%1)").arg(opened.detail);
            break;
        }
    }
    return QStringLiteral("Порт %1, %2 бод: %3.")
        .arg(PortLabel(opened.name, opened.device))
        .arg(opened.baud)
        .arg(cause);
}

QString FaultText(ReplyFault fault, int received)
{
    switch (fault) {
    case ReplyFault::Silent: return QStringLiteral("прибор не ответил за 27 с");
    case ReplyFault::Short:
        return QStringLiteral("ответ короче %1 байт (пришло %2)").arg(wire::kReplySize).arg(received);
    case ReplyFault::Pause:
        return QStringLiteral("пауза дольше 200 мс внутри ответа (до неё пришло %1 байт)").arg(received);
    case ReplyFault::Long:
        return QStringLiteral("ответ длиннее %1 байт (пришло %2)").arg(wire::kReplySize).arg(received);
    case ReplyFault::Checksum: return QStringLiteral("ответ повреждён: неверная контрольная сумма");
    case ReplyFault::Disagree:
        return QStringLiteral("ответы на один и тот же запрос различаются, а контрольной суммы в них нет");
    case ReplyFault::LineLost:
        if (received == 0)
            return QStringLiteral("связь с портом потеряна (устройство отключено?)");
        return QStringLiteral("связь с портом потеряна после %1 байт ответа (устройство отключено?)").arg(received);
    case ReplyFault::None: break;
    }
    return QStringLiteral("ответ в порядке");
}

QString BlockLabel(int block)
{
    const int address = BlockAddress(BlockPage(block), BlockHalf(block));
    return QStringLiteral("блок %1 (адрес 0x%2)")
        .arg(block)
        .arg(QString::number(address, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

QString RetryLine(int block, ReplyFault fault, int received, int attempt, int retries)
{
    QString label = BlockLabel(block);
    label[0] = label[0].toUpper();
    return QStringLiteral("%1: %2. Повторный запрос %3 из %4.")
        .arg(label, FaultText(fault, received))
        .arg(attempt)
        .arg(retries);
}

QString DamagedDetail(const QString& portLabel, int baud, const BlockResult& result, int block)
{
    QString line = QStringLiteral("Порт %1, %2 бод, %3: %4.")
                       .arg(portLabel)
                       .arg(baud)
                       .arg(BlockLabel(block), FaultText(result.fault, result.received));
    if (result.retries > 0)
        line += QStringLiteral(" Повторных запросов: %1.").arg(result.retries);
    return line;
}

QString UnframedLine()
{
    return QStringLiteral("Ответы прибора не содержат контрольной суммы: проверяется только их длина.");
}

}  // namespace messages
