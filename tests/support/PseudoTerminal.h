/*
 * Opens the master side of a pseudo-terminal on construction, looks up the path of its slave and
 * closes the master on destruction.
 */
#pragma once
// A pseudo-terminal whose slave side stands in for a serial port in tests.
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            device_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Goes by the path, not by master_: when grantpt or unlockpt fails, the master is open but
    // device_ stays empty.
    bool IsOpen() const { return !device_.isEmpty(); }
    const QString& Device() const { return device_; }
    int Master() const { return master_; }

private:
    int master_ = -1;
    QString device_;
};
