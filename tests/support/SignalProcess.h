#pragma once
// Sends a signal to a child started by QProcess, and to nothing else. Once the child
// has ended and been reaped, processId() is 0, and kill(0, sig) would signal the whole
// process group: the test runner and whatever started it.

#include <QProcess>

#include <signal.h>
#include <sys/types.h>

// True when the signal went to the child; false when it had already ended.
inline bool SignalProcess(const QProcess& process, int signal)
{
    const qint64 pid = process.processId();
    if (pid <= 0 || process.state() == QProcess::NotRunning)
        return false;
    return ::kill(pid_t(pid), signal) == 0;
}
