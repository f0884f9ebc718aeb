#pragma once
// The download's log lines beyond the fixed ones: which port, at what rate, which
// block, and what went wrong, in the program's words. Pure, so tests read them
// without a port.
#include "link/BlockExchange.h"
#include "link/SerialPort.h"

#include <QCoreApplication>
#include <QString>

namespace messages {
// The fixed lines of the endings, as written; Text() gives them in the program's language.
inline constexpr char kSetUpFailure[] =
    QT_TRANSLATE_NOOP("DownloadMessages", "Порт закрыт. Не удалось инициировать опрос концентрации.");
inline constexpr char kWrongLength[] = QT_TRANSLATE_NOOP("DownloadMessages", "Прочитано неверное количество байт!");
inline constexpr char kCheckPort[] = QT_TRANSLATE_NOOP("DownloadMessages", "Проверьте порт!");
// The lines of a download's start and of a stop by the operator, and the note of a purge
// that failed, shared by the window and the command line.
inline constexpr char kStarted[] = QT_TRANSLATE_NOOP("DownloadMessages", "Считывание началось");
inline constexpr char kStoppedByUser[] = QT_TRANSLATE_NOOP("DownloadMessages", "Считывание остановлено пользователем");
inline constexpr char kPurgeFailed[] = QT_TRANSLATE_NOOP("DownloadMessages", "Не очищается!");

inline QString Text(const char* fixedLine) { return QCoreApplication::translate("DownloadMessages", fixedLine); }

// "COM3 (/dev/ttyS2)", or the path alone when the port was named by its path.
QString PortLabel(const QString& name, const QString& device);

// Why the port could not be set up: "Порт COM3 (/dev/ttyS2), 9600 бод: порт занят другой программой."
// A busy port names the programs that have it; a missing one, the ports there now.
QString SetUpFailureDetail(const OpenResult& opened, bool configureRefused);

// "ModemManager (pid 812), minicom (pid 4410)"
QString HoldersText(const QList<PortHolder>& holders);
// What to do about a service that takes serial ports, in one sentence; empty for any
// other program.
QString ServiceAdvice(const QString& program);
// "Сейчас подключены: COM1 (/dev/ttyS0)." or that there are none.
QString PresentPortsText(const QStringList& present);
// At start-up: the port saved last leads to no device now.
QString MissingSavedPortLine(const QString& name, const QStringList& present);

// Where the wire trace of this download goes, or why it does not.
QString TraceLine(const QString& path);
QString TraceRefusedLine(const QString& path, const QString& why);

// What was wrong with a reply of received bytes.
QString FaultText(ReplyFault fault, int received);

// "блок 37 (адрес 0x1280)"
QString BlockLabel(int block);

// A damaged block asked again: attempt of retries.
QString RetryLine(int block, ReplyFault fault, int received, int attempt, int retries);

// The block that stayed damaged and ended the download.
QString DamagedDetail(const QString& portLabel, int baud, const BlockResult& result, int block);

// Said once a download finds that the instrument's replies carry no checksum.
QString UnframedLine();
}  // namespace messages
