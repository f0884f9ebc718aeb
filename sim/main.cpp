// gasarchive-sim: the gas analyser on a pseudo-terminal, for tests, benchmarks and
// demonstrations without the instrument.
//
//   gasarchive-sim [--archive FILE | --demo] [--link PATH] [--baud N] [--fault KIND@N]
//                  [--delay-at N:MS]... [--no-crc]
//
// Prints the terminal's device path as the first line of standard output. After a
// hangup fault it opens a fresh terminal, points --link at it and prints the new path
// as a further line, so a program that opens the port by the link can open it again.
// After an unplug fault the terminal and the link are gone for good.
// Ends cleanly on SIGINT, SIGTERM or SIGHUP (removing the link).
#include "common/ArchiveFacts.h"
#include "link/Protocol.h"
#include "sim/DemoArchive.h"
#include "sim/Instrument.h"
#include "sim/Pty.h"
#include "sim/Unplug.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;  // set by the signal handler only

void OnSignal(int) { g_stop = 1; }

struct Options {
    std::string archiveFile;
    std::string link;
    long baud = 0;  // 0: as fast as the terminal goes
    Behaviour behaviour;
};

std::string Usage()
{
    return "usage: gasarchive-sim [--archive FILE | --demo] [--link PATH] [--baud N] [--fault KIND@N]\n"
           "                      [--delay-at N:MS]... [--no-crc]\n"
           "  --fault KIND@N   KIND: "
        + FaultNames()
        + "; N counts requests from 0\n"
          "  --delay-at N:MS  the reply to request N comes MS milliseconds late (may be repeated)\n"
          "  --no-crc         an instrument whose replies end with 00 00 instead of a checksum\n";
}

bool ParseOptions(int argc, char** argv, Options* o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--demo") {
            o->archiveFile.clear();
        } else if (a == "--archive" && hasValue) {
            o->archiveFile = argv[++i];
        } else if (a == "--link" && hasValue) {
            o->link = argv[++i];
        } else if (a == "--baud" && hasValue) {
            char* end = nullptr;
            o->baud = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || o->baud <= 0)
                return false;
        } else if (a == "--fault" && hasValue) {
            if (!ParseFault(argv[++i], &o->behaviour.fault))
                return false;
        } else if (a == "--delay-at" && hasValue) {
            if (!ParseDelay(argv[++i], &o->behaviour))
                return false;
        } else if (a == "--no-crc") {
            o->behaviour.framed = false;
        } else {
            return false;
        }
    }
    return true;
}

int64_t NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SleepUntil(int64_t ns)
{
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR && !g_stop) {
    }
}

// Writes all of bytes to the non-blocking master, waiting at most a second for room:
// a program that stopped reading must not wedge the simulator.
void WriteAll(int fd, const uint8_t* bytes, size_t count)
{
    while (count > 0 && !g_stop) {
        const ssize_t n = write(fd, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return;
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, 1000) <= 0)
            return;
    }
}

class Simulator {
public:
    Simulator(Options options, std::vector<uint8_t> archive) : o_(std::move(options)), archive_(std::move(archive)) {}

    bool Start()
    {
        std::string error;
        if (!OpenPty(&pty_, &error) || (!o_.link.empty() && !MakeLink(o_.link, pty_.path, &error))) {
            std::fprintf(stderr, "gasarchive-sim: %s\n", error.c_str());
            return false;
        }
        std::printf("%s\n", pty_.path.c_str());
        std::fflush(stdout);
        return true;
    }

    void Run()
    {
        int64_t lastByteAt = 0;
        uint8_t chunk[512];
        while (!g_stop) {
            pollfd p{pty_.master, POLLIN, 0};
            const int ready = poll(&p, 1, 50);
            if (ready > 0 && (p.revents & POLLIN)) {
                const ssize_t n = read(pty_.master, chunk, sizeof chunk);
                if (n > 0) {
                    scanner_.Feed(chunk, size_t(n));
                    lastByteAt = NowNs();
                }
            }
            // A request comes in one piece; a fragment left alone this long is noise.
            if (scanner_.Pending() > 0 && NowNs() - lastByteAt > 100'000'000)
                scanner_.Discard();
            int page = 0, half = 0;
            while (!g_stop && scanner_.Next(&page, &half))
                Answer(page, half, lastByteAt);
        }
    }

    void Stop()
    {
        ClosePty(&pty_);
        if (!o_.link.empty())
            unlink(o_.link.c_str());
    }

private:
    void Answer(int page, int half, int64_t requestAt)
    {
        const ReplyPlan plan = PlanReply(archive_, page, half, requestIndex_++, o_.behaviour, rng_);
        if (plan.unplug) {
            Unplug(&pty_, &o_.link);
            scanner_.Discard();
            return;
        }
        if (plan.bytes.empty())
            return;
        // A late instrument: the reply begins as much later as if the request had.
        requestAt += int64_t(plan.delayMs) * 1'000'000;
        if (o_.baud <= 0 && plan.delayMs > 0)
            SleepUntil(requestAt);
        const size_t count = plan.hangupAfter >= 0 ? size_t(plan.hangupAfter) : plan.bytes.size();
        if (o_.baud > 0)
            SendPaced(plan, count, requestAt);
        else
            SendAtOnce(plan, count);
        if (plan.hangupAfter >= 0)
            HangUp();
    }

    void SendAtOnce(const ReplyPlan& plan, size_t count)
    {
        size_t first = count;
        if (plan.pauseAfter >= 0 && size_t(plan.pauseAfter) < count)
            first = size_t(plan.pauseAfter);
        WriteAll(pty_.master, plan.bytes.data(), first);
        if (first < count) {
            SleepUntil(NowNs() + int64_t(ReplyPlan::kPauseMs) * 1'000'000);
            WriteAll(pty_.master, plan.bytes.data() + first, count - first);
        }
    }

    // A pseudo-terminal ignores the baud rate, so the wire's timing is played here: the
    // request's own 8 bytes, then each reply byte complete one byte time (10 bits) after
    // the one before, every deadline taken from one start so no drift builds up.
    void SendPaced(const ReplyPlan& plan, size_t count, int64_t requestAt)
    {
        const double byteNs = 10e9 / double(o_.baud);
        const int64_t start = std::max(requestAt, NowNs() - int64_t(byteNs)) + int64_t(byteNs * wire::kRequestSize);
        // Bytes go out in runs of about a millisecond (as a USB adapter delivers them),
        // none before its time; the last byte of the reply is on time to the byte.
        const size_t run = std::max<size_t>(1, size_t(1e6 / byteNs));
        size_t sent = 0;
        while (sent < count && !g_stop) {
            auto deadline = [&](size_t i) {
                int64_t t = start + int64_t(byteNs * double(i + 1));
                if (plan.pauseAfter >= 0 && i >= size_t(plan.pauseAfter))
                    t += int64_t(ReplyPlan::kPauseMs) * 1'000'000;
                return t;
            };
            size_t wakeFor = std::min(sent + run, count) - 1;
            if (plan.pauseAfter > 0 && sent < size_t(plan.pauseAfter))
                wakeFor = std::min(wakeFor, size_t(plan.pauseAfter) - 1);
            SleepUntil(deadline(wakeFor));
            const int64_t now = NowNs();
            size_t upTo = sent + 1;
            while (upTo < count && deadline(upTo) <= now)
                ++upTo;
            WriteAll(pty_.master, plan.bytes.data() + sent, upTo - sent);
            sent = upTo;
        }
    }

    void HangUp()
    {
        ClosePty(&pty_);
        scanner_.Discard();
        std::string error;
        if (!OpenPty(&pty_, &error) || (!o_.link.empty() && !MakeLink(o_.link, pty_.path, &error))) {
            std::fprintf(stderr, "gasarchive-sim: %s\n", error.c_str());
            g_stop = 1;
            return;
        }
        std::printf("%s\n", pty_.path.c_str());
        std::fflush(stdout);
    }

    Options o_;
    std::vector<uint8_t> archive_;
    Pty pty_;
    RequestScanner scanner_;
    long requestIndex_ = 0;
    std::mt19937 rng_{7};
};

bool LoadArchive(const std::string& path, std::vector<uint8_t>* archive)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    archive->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return archive->size() == size_t(archive::kSize);
}
}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("gasarchive-sim %s\n", GA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Usage().c_str(), stdout);
            return 0;
        }
    }
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    std::vector<uint8_t> archive;
    if (options.archiveFile.empty()) {
        archive = MakeDemoArchive();
    } else if (!LoadArchive(options.archiveFile, &archive)) {
        std::fprintf(stderr, "gasarchive-sim: %s is not a readable 65536-byte archive image\n",
                     options.archiveFile.c_str());
        return 5;
    }

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // The wire's timing is played by sleeping to absolute deadlines; the kernel's usual
    // 50 µs of timer slack would make every reply that much late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    Simulator simulator(std::move(options), std::move(archive));
    if (!simulator.Start())
        return 1;
    simulator.Run();
    simulator.Stop();
    return 0;
}
