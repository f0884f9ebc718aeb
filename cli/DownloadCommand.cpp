// gasarchive-cli download: the window's download (the same potok thread and port code)
// with a console for a viewer: messages and progress on standard error, the table to
// --out (or standard output), the archive image as received to --raw.
#include "cli/Commands.h"
#include "cli/DownloadHistory.h"
#include "cli/Help.h"
#include "cli/HistoryOptions.h"
#include "cli/TableOutput.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "common/RunGate.h"
#include "common/SyncChannel.h"
#include "decode/ArchiveLines.h"
#include "link/DownloadMessages.h"
#include "link/Protocol.h"
#include "link/QtSerialPort.h"
#include "link/potok.h"
#include "settings/ComNames.h"
#include "settings/DownloadSettings.h"
#include "settings/PortProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSaveFile>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

// The write end of the self-pipe that carries SIGINT into the event loop. A signal
// handler can reach nothing else.
int g_interruptPipe = -1;
// Holds 0 or 1, not a count: the handler sets it on the first SIGINT and InterruptGuard's
// destructor clears it. The type is one that a signal handler may write.
volatile std::sig_atomic_t g_interrupts = 0;
// What the second Ctrl-C prints, translated before the handler is installed: a signal
// handler may only write bytes it already has.
char g_interruptedText[128] = "\n";
// The text is copied without a terminating zero, so this length alone bounds what the handler
// writes. It starts at 1 for the lone newline.
std::size_t g_interruptedSize = 1;

// Runs in signal context, so it keeps to write and _exit, which are async-signal-safe. Anything
// needing Qt or stdio happens in the notifier's slot in InterruptGuard.
void OnInterrupt(int)
{
    // The first Ctrl-C lets the reply on its way in, which may take the read's 27 s:
    // the second is the operator's way out now.
    const bool again = g_interrupts != 0;
    g_interrupts = 1;
    // _exit runs no destructors and flushes no stdio, so nothing received so far goes to --out or
    // --raw this way. The 130 is the same code as cli::Interrupted.
    if (again) {
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, g_interruptedText, g_interruptedSize);
        ::_exit(130);
    }
    // The byte's value carries nothing; its arrival makes the pipe readable and so wakes the
    // notifier. The pipe is non-blocking, so the handler cannot hang here.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_interruptPipe, &byte, 1);
}

// Standard error, so that messages never mix with a table written to standard output.
void PrintLine(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

// The command line's face for the download thread.
class ConsoleViewer : public PotokViewer {
public:
    // The image has its full size from the start, filled with 0xFF, so a gap before the last
    // received block reads as 0xFF. The clock also starts here, before the port is opened, so the
    // rate in DrawBar is an average that includes the set-up time.
    ConsoleViewer() : image_(archive::kSize, char(0xFF)), tty_(::isatty(STDERR_FILENO) == 1) { clock_.start(); }

    void AddArchiveLines(const QStringList& lines) override { lines_ += lines; }
    void AddConsoleLine(const QString& text) override
    {
        // The bar leaves the cursor at the end of its own line; without this the message would be
        // glued to it.
        ClearBar();
        PrintLine(text);
    }
    void NotePurgeFailure() override
    {
        ClearBar();
        PrintLine(messages::Text(messages::kPurgeFailed));
    }
    // Each call counts as one page. A terminal gets a bar redrawn in place; a log or pipe gets a
    // plain line at the 16th, 32nd, 48th page and so on, to stay short.
    void ShowReceived(const QString& text) override
    {
        ++pages_;
        if (tty_)
            DrawBar(text);
        else if (pages_ % 16 == 0)
            PrintLine(QStringLiteral("%1 (%2/%3)").arg(text).arg(pages_).arg(wire::kPages));
    }
    void ShowProcessing() override
    {
        ClearBar();
        PrintLine(QCoreApplication::translate("Cli", "Обработка"));
    }
    void ResetReadButton() override {}
    void StartDecoding() override {}
    void BlockReceived(int page, int half, const QByteArray& data) override
    {
        const int address = BlockAddress(page, half);
        image_.replace(address, data.size(), data);
        // The end of the furthest block, not a sum of sizes: 128 bytes at address 256 raise it to
        // 384, and the same block received again overwrites its bytes and leaves it at 384.
        received_ = std::max(received_, address + int(data.size()));
    }

    // Returns to the line's start and erases to its end. Does nothing when no bar is shown, so
    // callers need not check first.
    void ClearBar()
    {
        if (tty_ && barShown_) {
            std::fputs("\r\033[K", stderr);
            barShown_ = false;
        }
    }

    const QStringList& Lines() const { return lines_; }
    // The archive image as far as it came, in address order.
    QByteArray ReceivedImage() const { return image_.left(received_); }

private:
    void DrawBar(const QString& text)
    {
        constexpr int kWidth = 30;
        // Integer division rounds down, so the count reaches kWidth only with the last page.
        const int filled = pages_ * kWidth / wire::kPages;
        // The lower bound keeps the division below from being by zero when a page arrives within
        // the clock's first millisecond.
        const double seconds = std::max(0.001, clock_.elapsed() / 1000.0);
        const double rate = pages_ * 256 / seconds;
        // Seconds left at the average rate so far, rounded to the nearest: 100 pages left at 256
        // bytes a second make 100. The rate is held at 1 or more as a divisor.
        const int left = int((wire::kPages - pages_) * 256 / std::max(1.0, rate) + 0.5);
        const QString bar = QString(filled, u'#') + QString(kWidth - filled, u'.');
        const QString line = QStringLiteral("\r[%1] %2/%3  %4  ")
            + QCoreApplication::translate("Cli", "%5 Б/с  осталось %6:%7")
                  .arg(bar)
                  .arg(pages_)
                  .arg(wire::kPages)
                  .arg(text)
                  .arg(qRound(rate))
                  .arg(left / 60)
                  .arg(left % 60, 2, 10, QLatin1Char('0'));
        // The text begins with a carriage return and has no newline, so each drawing covers the
        // last. barShown_ must then be set, or ClearBar would leave the bar in place.
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        barShown_ = true;
    }

    QStringList lines_;
    QByteArray image_;
    int received_ = 0;
    int pages_ = 0;
    // Asks about standard error alone, so redirecting the table on standard output does not turn
    // the bar off.
    bool tty_;
    bool barShown_ = false;
    QElapsedTimer clock_;
};

// An empty optional means the option was not given, which lets RunDownload tell that from a given
// value and fall back to the settings. An empty raw means no image file is written.
struct DownloadArgs {
    std::optional<QString> port;
    std::optional<int> baud;
    std::optional<int> retries;
    std::optional<bool> dtr;
    std::optional<bool> rts;
    std::optional<QString> trace;
    QString out;
    QString raw;
    HistoryOverrides history;
    bool historyRequired = false;  // --history-required
};

// False on a usage error, with the reason in *why.
bool ParseArgs(const QStringList& args, DownloadArgs* a, QString* why)
{
    // The index also moves inside the body, where an option takes the next argument as its value.
    // A repeated valued option overwrites the earlier one.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--history-required")) {
            a->historyRequired = true;
            continue;
        }
        if (const cli::OptionTaken taken = cli::TakeHistoryOption(args, &i, &a->history, true);
            taken != cli::OptionTaken::No) {
            // arg still refers to the option itself even if the index has moved. The cut at "="
            // makes the message name the option alone.
            if (taken == cli::OptionTaken::MissingValue) {
                *why = QCoreApplication::translate("Cli", "после %1 нужно значение").arg(arg.section(u'=', 0, 0));
                return false;
            }
            continue;
        }
        // Matched as whole words, so these options take their value only as a separate argument:
        // "--baud 9600" is accepted, "--baud=9600" is an unknown option.
        static const QStringList kValued{
            QStringLiteral("--port"), QStringLiteral("--baud"),  QStringLiteral("--retries"), QStringLiteral("--dtr"),
            QStringLiteral("--rts"),  QStringLiteral("--trace"), QStringLiteral("--out"),     QStringLiteral("--raw")};
        if (!kValued.contains(arg)) {
            *why = arg.startsWith(u'-') ? QCoreApplication::translate("Cli", "неизвестный параметр %1").arg(arg)
                                        : QCoreApplication::translate("Cli", "лишний аргумент %1").arg(arg);
            return false;
        }
        if (i + 1 >= args.size()) {
            *why = QCoreApplication::translate("Cli", "после %1 нужно значение").arg(arg);
            return false;
        }
        const QString value = args.at(++i);
        // Refuses an empty value for the branches that leave ok alone (--trace, --out, --raw). The
        // other branches set their own verdict.
        bool ok = !value.isEmpty();
        if (arg == QLatin1String("--port")) {
            a->port = value;  // an empty name is the port set-up's to refuse, as the window's
            ok = true;
        } else if (arg == QLatin1String("--baud")) {
            a->baud = value.toInt(&ok);
        } else if (arg == QLatin1String("--retries")) {
            a->retries = value.toInt(&ok);
            // The conversion's own result must be kept: toInt gives 0 for "abc", which would pass
            // the sign test alone.
            ok = ok && *a->retries >= 0;
        } else if (arg == QLatin1String("--dtr") || arg == QLatin1String("--rts")) {
            // A bad value is stored as false on the next line, but parsing then fails and
            // RunDownload uses none of the options.
            ok = value == QLatin1String("0") || value == QLatin1String("1");
            (arg == QLatin1String("--dtr") ? a->dtr : a->rts) = value == QLatin1String("1");
        } else if (arg == QLatin1String("--trace")) {
            a->trace = value;
        } else if (arg == QLatin1String("--out")) {
            a->out = value;
        } else {
            a->raw = value;
        }
        if (!ok) {
            *why = QCoreApplication::translate("Cli", "%1: неверное значение «%2»").arg(arg, value);
            return false;
        }
    }
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed write
// leaves an earlier file at this path as it was.
bool WriteRaw(const QString& path, const QByteArray& image)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit()) {
        cli::PrintError(QStringLiteral("download"),
                        QCoreApplication::translate("Cli", "%1 не записан: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// Routes SIGINT into the event loop for as long as it lives: the first stops the
// download (onStop runs once), a second ends the process in the signal handler.
class InterruptGuard {
public:
    explicit InterruptGuard(std::function<void()> onStop) : onStop_(std::move(onStop))
    {
        // If the pipe cannot be made, no handler is installed and Ctrl-C keeps its former effect;
        // fds_ stays at -1, which tells the destructor there is nothing to undo. O_NONBLOCK is
        // also what ends the draining loop below once the pipe is empty.
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        const QByteArray text = '\n' + QCoreApplication::translate("Cli", "Прервано.").toLocal8Bit() + '\n';
        g_interruptedSize = std::min(std::size_t(text.size()), sizeof g_interruptedText);
        std::memcpy(g_interruptedText, text.constData(), g_interruptedSize);
        // The pipe and the text must be in place before sigaction, since the handler may run from
        // that moment on.
        g_interruptPipe = fds_[1];
        // Fires only while an event loop runs in this thread. A Ctrl-C before that waits as a byte
        // in the pipe.
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char buffer[16];
            while (::read(fds_[0], buffer, sizeof buffer) > 0) {
            }
            if (onStop_)
                std::exchange(onStop_, nullptr)();
        });
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptGuard()
    {
        if (fds_[0] < 0)
            return;
        ::sigaction(SIGINT, &previous_, nullptr);
        // The old handler is back by now, so the state can be reset for a later guard, whose first
        // Ctrl-C must count as the first again. The notifier goes before its descriptor is closed.
        g_interrupts = 0;
        notifier_.reset();
        g_interruptPipe = -1;
        ::close(fds_[0]);
        ::close(fds_[1]);
    }

private:
    std::function<void()> onStop_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_ {};
};

}  // namespace

// Checks the arguments and the history first, then runs the download in its own thread while this
// one serves an event loop, and last writes the image, the table and the history. The exit code is
// chosen only after all that could be saved has been.
int cli::RunDownload(const QStringList& args)
{
    const QString command = QStringLiteral("download");
    // Help wins wherever it stands, even beside arguments that ParseArgs would refuse.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        PrintHelp(command);
        return Done;
    }
    DownloadArgs options;
    QString why;
    if (!ParseArgs(args, &options, &why))
        return UsageError(command, why);
    if (options.historyRequired && options.history.off)
        return UsageError(command, QCoreApplication::translate("Cli", "--history-required и --no-history вместе"));
    // The history is looked at before the instrument is: a download of minutes does not
    // end in a refused address.
    if (int refused = Done; !CheckDownloadHistory(options.history, options.historyRequired, &refused))
        return refused;

    // The port and its settings: the arguments, else settings.ini's, read once.
    // Without settings.ini's, the defaults' (one owner: settings/DownloadSettings).
    std::optional<DownloadSettings> settings;
    if (!options.port || !options.baud || !options.retries || !options.dtr || !options.rts || !options.trace)
        settings = ReadDownloadSettings();
    const DownloadSettings defaults;
    const QString portName = options.port.value_or(settings ? settings->portName : defaults.portName);
    const int baud = options.baud.value_or(settings ? settings->baud : defaults.baud);
    const int retries = options.retries.value_or(settings ? settings->retries : defaults.retries);
    // A line that neither the arguments nor the settings mention stays an empty optional, which is
    // distinct from an explicit 0.
    const ModemLines lines{options.dtr    ? options.dtr
                               : settings ? settings->dtr
                                          : std::nullopt,
                           options.rts    ? options.rts
                               : settings ? settings->rts
                                          : std::nullopt};
    const QString trace = options.trace.value_or(settings ? settings->trace : QString());

    std::atomic<bool> running{true};
    StopToken stop;
    QObject context;
    auto sync = std::make_shared<SyncChannel>(&context);
    ConsoleViewer viewer;
    // Declared after viewer and stop, which the callback holds by reference, so it is destroyed
    // before them.
    InterruptGuard guard([&] {
        viewer.ClearBar();
        PrintLine(QCoreApplication::translate("Cli",
                                              "Остановка: ответ прибора, который уже в пути, дочитывается "
                                              "(Ctrl-C ещё раз — выйти сразу)."));
        // Only a request: the event loop goes on until the thread finishes, and what has arrived
        // by then is still written below.
        stop.RequestStop();
    });
    auto opener =
        std::make_shared<QtPortOpener>(portName, DevicePathForPortName(portName), baud, lines, SystemPortsPresent);
    PrintLine(messages::Text(messages::kStarted));
    DownloadResult result = DownloadResult::Unfinished;
    {
        potok download(viewer, sync, RunGate(running, stop), opener, retries);
        download.TraceTo(trace);
        QEventLoop loop;
        // Connected before start, so a download that fails at once is not missed: the signal comes
        // from the other thread and its quit is queued until the loop runs.
        QObject::connect(&download, &QThread::finished, &loop, &QEventLoop::quit);
        download.start();
        loop.exec();
        // finished is emitted while the thread is still winding up; its result is read, and the
        // object destroyed, only after it has really ended.
        download.wait();
        result = download.Result();
    }
    sync->Close();
    viewer.ClearBar();

    const bool complete = result == DownloadResult::Complete;
    const QByteArray image = viewer.ReceivedImage();
    bool written = true;
    // A partial image is written too, but an incomplete download that received nothing leaves an
    // existing file alone.
    if (!options.raw.isEmpty() && (complete || !image.isEmpty()))
        written = WriteRaw(options.raw, image) && written;
    // The call stands before "&& written" so that the table is attempted even when the image could
    // not be written.
    if (complete || !viewer.Lines().isEmpty())
        written = WriteTableOutput(QStringLiteral("download"), options.out,
                                   DecodeLines(viewer.Lines(), complete, SystemDecimalPoint()).rows)
            && written;
    // The download stands whatever becomes of the history; only a script that asked for
    // the history (--history-required) hears of its failure in the exit code.
    const bool historyWritten = !complete || AddDownloadToHistory(options.history, viewer.Lines(), portName, baud);

    // A failed file or history write shows in the exit code only for a complete download;
    // otherwise the download's own outcome decides it.
    switch (result) {
    case DownloadResult::Complete:
        if (!written || (options.historyRequired && !historyWritten))
            return BadFile;
        PrintLine(QCoreApplication::translate("Cli", "Выполнено!"));
        return Done;
    case DownloadResult::SetUpFailure: return SetupFailure;
    case DownloadResult::WrongLength: return WrongLength;
    case DownloadResult::Stopped:
    case DownloadResult::ViewerGone:
    case DownloadResult::Unfinished: break;
    }
    PrintLine(messages::Text(messages::kStoppedByUser));
    return Interrupted;
}
