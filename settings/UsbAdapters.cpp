#include "settings/UsbAdapters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// How far up from the tty's device folder the USB device's own folder may be:
// ttyUSB0 -> interface 1-2:1.0 -> device 1-2 (usb-serial), or interface -> device (CDC-ACM).
constexpr int kLevelsUp = 4;

QString ReadLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

std::optional<quint16> ReadHexId(const QString& path)
{
    bool ok = false;
    const uint value = ReadLine(path).toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return std::nullopt;
    return quint16(value);
}

// What sysfs says of the tty kernelName: the latency timer beside its device, the rest
// from the USB device folder above it.
void ReadSysfs(const QString& sysRoot, UsbAdapter& adapter)
{
    const QString deviceLink = QStringLiteral("%1/class/tty/%2/device").arg(sysRoot, adapter.kernelName);
    QString folder = QFileInfo(deviceLink).canonicalFilePath();
    if (folder.isEmpty())
        return;
    bool ok = false;
    const int latency = ReadLine(folder + QStringLiteral("/latency_timer")).toInt(&ok);
    if (ok && latency >= 0)
        adapter.latencyTimerMs = latency;
    for (int up = 0; up <= kLevelsUp && !folder.isEmpty(); ++up) {
        const QDir dir(folder);
        if (dir.exists(QStringLiteral("idVendor"))) {
            adapter.manufacturer = ReadLine(dir.filePath(QStringLiteral("manufacturer")));
            adapter.product = ReadLine(dir.filePath(QStringLiteral("product")));
            adapter.vendorId = ReadHexId(dir.filePath(QStringLiteral("idVendor")));
            adapter.productId = ReadHexId(dir.filePath(QStringLiteral("idProduct")));
            return;
        }
        // Never above the sysfs root the caller gave.
        if (QDir::cleanPath(folder) == QDir::cleanPath(sysRoot))
            return;
        folder = QFileInfo(folder).path();
    }
}

}  // namespace

QList<UsbAdapter> ListUsbAdapters(const DeviceRoots& roots)
{
    QList<UsbAdapter> adapters;
    const QDir byId(roots.dev + QStringLiteral("/serial/by-id"));
    const QStringList names = byId.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QFileInfo link(byId.filePath(name));
        if (!link.isSymLink() || !link.exists())
            continue;
        UsbAdapter adapter;
        adapter.stableName = link.filePath();
        adapter.device = link.canonicalFilePath();
        adapter.kernelName = QFileInfo(adapter.device).fileName();
        ReadSysfs(roots.sys, adapter);
        adapters.append(adapter);
    }
    return adapters;
}

bool UsableAsSettingsKey(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char(';')))
        return false;
    return !name.contains(QLatin1Char('=')) && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
}
