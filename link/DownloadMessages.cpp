#include "link/DownloadMessages.h"

#include "link/Protocol.h"

#include <QCoreApplication>

namespace messages {

QString PortLabel(const QString& name, const QString& device)
{
    if (name.isEmpty())
        return QCoreApplication::translate("DownloadMessages", "(имя не задано)");
    if (device.isEmpty() || device == name)
        return name;
    return QStringLiteral("%1 (%2)").arg(name, device);
}

QString SetUpFailureDetail(const OpenResult& opened, bool configureRefused)
{
    QString cause;
    if (configureRefused) {
        cause = QCoreApplication::translate(
                    "DownloadMessages",
                    "драйвер не принял настройки линии (%1 бод, 8 бит данных, без контроля чётности, "
                    "1 стоповый бит)")
                    .arg(opened.baud);
    } else {
        switch (opened.failure) {
        case OpenFailure::NoDevice:
            cause = opened.name.isEmpty()
                ? QCoreApplication::translate("DownloadMessages", "имя порта не задано")
                : QCoreApplication::translate("DownloadMessages", "этому имени не соответствует ни одно устройство");
            break;
        case OpenFailure::Missing:
            cause = QCoreApplication::translate("DownloadMessages", "устройство не найдено (адаптер отключён?)");
            break;
        case OpenFailure::Busy:
            cause = QCoreApplication::translate("DownloadMessages", "порт занят другой программой");
            break;
        case OpenFailure::NoPermission:
            cause = QCoreApplication::translate("DownloadMessages",
                                                "нет доступа: пользователю нужен доступ к последовательным портам "
                                                "(в Debian — группа dialout)");
            break;
        case OpenFailure::Other:
        case OpenFailure::None:
            cause = opened.detail.isEmpty()
                ? QCoreApplication::translate("DownloadMessages", "порт не открывается")
                : QCoreApplication::translate("DownloadMessages", "порт не открывается (%1)").arg(opened.detail);
            break;
        }
    }
    return QCoreApplication::translate("DownloadMessages", "Порт %1, %2 бод: %3.")
        .arg(PortLabel(opened.name, opened.device))
        .arg(opened.baud)
        .arg(cause);
}

QString FaultText(ReplyFault fault, int received)
{
    switch (fault) {
    case ReplyFault::Silent: return QCoreApplication::translate("DownloadMessages", "прибор не ответил за 27 с");
    case ReplyFault::Short:
        return QCoreApplication::translate("DownloadMessages", "ответ короче %1 байт (пришло %2)")
            .arg(wire::kReplySize)
            .arg(received);
    case ReplyFault::Pause:
        return QCoreApplication::translate("DownloadMessages",
                                           "пауза дольше 200 мс внутри ответа (до неё пришло %1 байт)")
            .arg(received);
    case ReplyFault::Long:
        return QCoreApplication::translate("DownloadMessages", "ответ длиннее %1 байт (пришло %2)")
            .arg(wire::kReplySize)
            .arg(received);
    case ReplyFault::Checksum:
        return QCoreApplication::translate("DownloadMessages", "ответ повреждён: неверная контрольная сумма");
    case ReplyFault::Disagree:
        return QCoreApplication::translate("DownloadMessages",
                                           "ответы на один и тот же запрос различаются, а контрольной суммы в них нет");
    case ReplyFault::LineLost:
        if (received == 0)
            return QCoreApplication::translate("DownloadMessages", "связь с портом потеряна (устройство отключено?)");
        return QCoreApplication::translate("DownloadMessages",
                                           "связь с портом потеряна после %1 байт ответа (устройство отключено?)")
            .arg(received);
    case ReplyFault::None: break;
    }
    return QCoreApplication::translate("DownloadMessages", "ответ в порядке");
}

QString BlockLabel(int block)
{
    const int address = BlockAddress(BlockPage(block), BlockHalf(block));
    return QCoreApplication::translate("DownloadMessages", "блок %1 (адрес 0x%2)")
        .arg(block)
        .arg(QString::number(address, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

QString RetryLine(int block, ReplyFault fault, int received, int attempt, int retries)
{
    QString label = BlockLabel(block);
    label[0] = label[0].toUpper();
    return QCoreApplication::translate("DownloadMessages", "%1: %2. Повторный запрос %3 из %4.")
        .arg(label, FaultText(fault, received))
        .arg(attempt)
        .arg(retries);
}

QString DamagedDetail(const QString& portLabel, int baud, const BlockResult& result, int block)
{
    QString line = QCoreApplication::translate("DownloadMessages", "Порт %1, %2 бод, %3: %4.")
                       .arg(portLabel)
                       .arg(baud)
                       .arg(BlockLabel(block), FaultText(result.fault, result.received));
    if (result.retries > 0)
        line += QCoreApplication::translate("DownloadMessages", " Повторных запросов: %1.").arg(result.retries);
    return line;
}

QString UnframedLine()
{
    return QCoreApplication::translate("DownloadMessages",
                                       "Ответы прибора не содержат контрольной суммы: проверяется только их длина.");
}

}  // namespace messages
