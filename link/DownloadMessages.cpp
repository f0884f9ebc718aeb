/*
 * Builds the log sentences of a download from plain values, keeping no state and touching no port.
 * SetUpFailureDetail picks one cause from an OpenResult, sets it after the port label and baud
 * rate, then adds the ports present and advice on programs that may hold the port. RetryLine and
 * DamagedDetail both join BlockLabel to FaultText, so a fault reads the same while it is retried
 * and when it ends the download. Translations are looked up by context and source string, so
 * changing either one loses the translation.
 */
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
    // One arg call fills both places in a single pass; with chained calls a %2 inside the name
    // would be taken for the next place to fill.
    return QStringLiteral("%1 (%2)").arg(name, device);
}

namespace {
// The advice for each service among programs, once each.
QString AdviceFor(const QList<PortHolder>& programs)
{
    QStringList advice;
    for (const PortHolder& p : programs) {
        const QString sentence = ServiceAdvice(p.program);
        // Compared by sentence, not by program: two ModemManager processes give one piece of
        // advice. Programs without advice are passed over, so an empty result means there is
        // nothing to add.
        if (!sentence.isEmpty() && !advice.contains(sentence))
            advice << sentence;
    }
    return advice.join(u' ');
}

// Goes from certain to uncertain: holders were seen with the device open, suspects merely run
// under a known name, hence the "возможно". With neither, the sentence names nobody.
QString BusyCause(const OpenResult& opened)
{
    if (!opened.holders.isEmpty())
        return QCoreApplication::translate("DownloadMessages", "порт занят другой программой: %1")
            .arg(HoldersText(opened.holders));
    if (!opened.suspects.isEmpty())
        return QCoreApplication::translate("DownloadMessages", "порт занят другой программой (возможно, %1)")
            .arg(HoldersText(opened.suspects));
    return QCoreApplication::translate("DownloadMessages", "порт занят другой программой");
}
}  // namespace

// An empty program name, as when the process's comm could not be read, becomes "?", and the pid
// still identifies the process. An empty list gives an empty string, so BusyCause checks for that
// first.
QString HoldersText(const QList<PortHolder>& holders)
{
    QStringList named;
    for (const PortHolder& h : holders)
        named << QCoreApplication::translate("DownloadMessages", "%1 (pid %2)")
                     .arg(h.program.isEmpty() ? QStringLiteral("?") : h.program)
                     .arg(h.pid);
    return named.join(QStringLiteral(", "));
}

// Matches the exact, case-sensitive command name. A service added to PortGrabbingServices gets no
// advice until it has a branch here too.
QString ServiceAdvice(const QString& program)
{
    if (program == QLatin1String("ModemManager"))
        return QCoreApplication::translate(
            "DownloadMessages",
            "ModemManager проверяет каждый новый адаптер как модем: подождите полминуты после подключения "
            "или запретите ему этот адаптер правилом udev (см. README).");
    if (program == QLatin1String("brltty"))
        return QCoreApplication::translate(
            "DownloadMessages",
            "brltty забирает себе адаптеры, похожие на брайлевский дисплей: если такого дисплея нет, "
            "удалите его (sudo apt remove brltty) и подключите адаптер заново.");
    return {};
}

QString PresentPortsText(const QStringList& present)
{
    if (present.isEmpty())
        return QCoreApplication::translate("DownloadMessages", "Последовательных портов сейчас нет.");
    return QCoreApplication::translate("DownloadMessages", "Сейчас подключены: %1.")
        .arg(present.join(QStringLiteral(", ")));
}

QString MissingSavedPortLine(const QString& name, const QStringList& present)
{
    return QCoreApplication::translate("DownloadMessages", "Порт %1 не найден (адаптер отключён?). %2")
        .arg(name, PresentPortsText(present));
}

QString TraceLine(const QString& path)
{
    return QCoreApplication::translate("DownloadMessages", "Обмен с прибором записывается в %1").arg(path);
}

QString TraceRefusedLine(const QString& path, const QString& why)
{
    return QCoreApplication::translate("DownloadMessages", "Обмен с прибором не записывается: %1 не открывается (%2)")
        .arg(path, why);
}

QString SetUpFailureDetail(const OpenResult& opened, bool configureRefused)
{
    QString cause;
    // Line settings are refused by a port that did open, so opened.failure has nothing to tell and
    // is not looked at.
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
        case OpenFailure::Busy: cause = BusyCause(opened); break;
        case OpenFailure::NoPermission:
            cause = QCoreApplication::translate("DownloadMessages",
                                                "нет доступа: пользователю нужен доступ к последовательным портам "
                                                "(в Debian — группа dialout)");
            break;
        // None shares the general text, so the sentence still has a cause if it comes here without
        // a failure set.
        case OpenFailure::Other:
        case OpenFailure::None:
            cause = opened.detail.isEmpty()
                ? QCoreApplication::translate("DownloadMessages", "порт не открывается")
                : QCoreApplication::translate("DownloadMessages", "порт не открывается (%1)").arg(opened.detail);
            break;
        }
    }
    QString line = QCoreApplication::translate("DownloadMessages", "Порт %1, %2 бод: %3.")
                       .arg(PortLabel(opened.name, opened.device))
                       .arg(opened.baud)
                       .arg(cause);
    // The port opened, so neither the list of ports nor advice on other programs would explain the
    // refusal.
    if (configureRefused)
        return line;
    // QtPortOpener fills this only for a missing or unset device. A list that is set but empty
    // still adds a sentence, saying that there are no ports.
    if (opened.present)
        line += u' ' + PresentPortsText(*opened.present);
    // Holders outrank suspects, as in BusyCause. Suspects may come with a missing device too: if
    // brltty runs, its advice follows a cause that names no program.
    const QString advice = AdviceFor(opened.holders.isEmpty() ? opened.suspects : opened.holders);
    if (!advice.isEmpty())
        line += u' ' + advice;
    return line;
}

// The 27 s and 200 ms are written into the texts, unlike the reply size, which comes from
// wire::kReplySize; a change to the read timings must be carried over here by hand.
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
    // Block 3 is page 1, half 1: 1 * 256 + 128 = 384, hex 180, padded to 0x0180. The last block,
    // 511, starts at 0xFF80, so four digits are enough.
    const int address = BlockAddress(BlockPage(block), BlockHalf(block));
    return QCoreApplication::translate("DownloadMessages", "блок %1 (адрес 0x%2)")
        .arg(block)
        .arg(QString::number(address, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

QString RetryLine(int block, ReplyFault fault, int received, int attempt, int retries)
{
    QString label = BlockLabel(block);
    // BlockLabel starts in lower case because DamagedDetail uses it in mid-sentence; here it opens
    // the line.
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
    // The added sentence brings its own leading space, so the line ends cleanly when no retry was
    // made.
    if (result.retries > 0)
        line += QCoreApplication::translate("DownloadMessages", " Повторных запросов: %1.").arg(result.retries);
    return line;
}

// Once FramingJudge has settled on unframed replies it accepts each one without looking at its
// bytes, which is what this line tells the operator.
QString UnframedLine()
{
    return QCoreApplication::translate("DownloadMessages",
                                       "Ответы прибора не содержат контрольной суммы: проверяется только их длина.");
}

}  // namespace messages
