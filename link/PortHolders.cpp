#include "link/PortHolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The numeric entries of procRoot, in process-id order, without this process.
QList<qint64> ProcessIds(const QString& procRoot)
{
    QList<qint64> pids;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const qint64 own = QCoreApplication::applicationPid();
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && pid > 0 && pid != own)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

// Whether process pid has device open.
bool HasOpen(const QString& procRoot, qint64 pid, const QString& device)
{
    // Another user's process keeps its fd folder closed to us: nothing to learn there.
    const QDir fds(QStringLiteral("%1/%2/fd").arg(procRoot).arg(pid));
    const QStringList links = fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& fd : links) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == device)
            return true;
    }
    return false;
}

QString CommandName(const QString& procRoot, qint64 pid)
{
    QFile file(QStringLiteral("%1/%2/comm").arg(procRoot).arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

}  // namespace

QList<PortHolder> FindPortHolders(const QString& device, const QString& procRoot)
{
    QList<PortHolder> holders;
    if (device.isEmpty())
        return holders;
    for (const qint64 pid : ProcessIds(procRoot)) {
        if (HasOpen(procRoot, pid, device))
            holders.append({pid, CommandName(procRoot, pid)});
    }
    return holders;
}

QList<PortHolder> RunningPrograms(const QStringList& names, const QString& procRoot)
{
    QList<PortHolder> found;
    for (const qint64 pid : ProcessIds(procRoot)) {
        const QString name = CommandName(procRoot, pid);
        if (names.contains(name))
            found.append({pid, name});
    }
    return found;
}

QStringList PortGrabbingServices() { return {QStringLiteral("ModemManager"), QStringLiteral("brltty")}; }

PortClaim WhoMayHaveIt(const QString& device, bool busy, const QString& procRoot)
{
    PortClaim claim;
    // This process has it already (another download of its own): whoever else has the
    // device open is not what keeps it out.
    if (busy && HasOpen(procRoot, QCoreApplication::applicationPid(), device))
        return claim;
    if (busy) {
        claim.holders = FindPortHolders(device, procRoot);
        if (claim.holders.isEmpty())
            claim.suspects = RunningPrograms(PortGrabbingServices(), procRoot);
    } else {
        claim.suspects = RunningPrograms({QStringLiteral("brltty")}, procRoot);
    }
    return claim;
}
