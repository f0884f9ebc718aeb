#pragma once
// Who has a serial device open: the processes whose open files include it, read from
// /proc. A port that will not open because another program has it is then named in the
// log with that program and its process id, and for the two system services that
// grab new USB adapters the log says what to do.
//
// As a user, /proc shows the open files of the user's own processes only; a service
// running as root is then found by its name alone (RunningPrograms), as a suspect.
#include <QList>
#include <QString>
#include <QStringList>

struct PortHolder {
    qint64 pid = 0;
    QString program;  // the process's command name (/proc/PID/comm)
};

// The processes other than this one with device open. device is compared as the link
// target of each open file, so pass the device's real path (/dev/ttyUSB0, not a
// /dev/serial/by-id link). procRoot is /proc but for tests.
QList<PortHolder> FindPortHolders(const QString& device, const QString& procRoot = QStringLiteral("/proc"));

// The running processes whose command name is one of names, in process-id order.
QList<PortHolder> RunningPrograms(const QStringList& names, const QString& procRoot = QStringLiteral("/proc"));

// The services known to take serial ports they were not asked for.
QStringList PortGrabbingServices();

// Who may have a port that did not open. Busy: the processes that have it open; failing
// those (another user's processes cannot be looked into), the services running that
// take new adapters, as suspects; nobody when this process has it open itself. Missing:
// brltty, if it runs, as it takes a USB adapter's tty away altogether.
struct PortClaim {
    QList<PortHolder> holders;
    QList<PortHolder> suspects;
};
PortClaim WhoMayHaveIt(const QString& device, bool busy, const QString& procRoot = QStringLiteral("/proc"));
