#pragma once
// The reference the download benchmarks stand beside: the archive's 512 exchanges by a
// bare loop of system calls over the simulator's pseudo-terminal, nothing else. What it
// takes beyond the wire time is what the line itself adds (the kernel hands every
// pseudo-terminal write over through a worker thread, twice an exchange, and the
// simulator must wake for each request), which no program can beat.
#include "link/Protocol.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// Seconds for the 512 exchanges; negative on failure.
inline double TimeBareExchanges(const QString& port)
{
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    ::tcflush(fd, TCIOFLUSH);
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    for (int block = 0; block < wire::kBlocks && ok; ++block) {
        const auto request = MakeReadRequest(BlockPage(block), BlockHalf(block));
        ok = ::write(fd, request.data(), request.size()) == ssize_t(request.size());
        char reply[256];
        int got = 0;
        while (ok && got < wire::kReplySize) {
            pollfd p{fd, POLLIN, 0};
            ok = ::poll(&p, 1, 2000) > 0;
            const ssize_t n = ::read(fd, reply + got, sizeof reply - size_t(got));
            got += n > 0 ? int(n) : 0;
        }
    }
    ::close(fd);
    return ok ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1;
}
