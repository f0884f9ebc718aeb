#include "app/SavedPortCheck.h"

#include "link/DownloadMessages.h"
#include "settings/ComNames.h"

#include <QFileInfo>

QString SavedPortNote(const QString& savedName, const QList<PortDetails>& ports)
{
#ifdef Q_OS_WIN
    // Windows device names are no files; there the download's own message has to do.
    (void)savedName;
    (void)ports;
    return {};
#else
    const QString device = DevicePathForPortName(savedName);
    if (device.isEmpty() || QFileInfo::exists(device))
        return {};
    return messages::MissingSavedPortLine(savedName, PortsPresent(ports));
#endif
}
