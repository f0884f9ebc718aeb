#pragma once
// A /dev and a /sys in a temporary folder, as Linux lays them out for USB serial
// adapters: /dev/serial/by-id links to the tty nodes, /sys/class/tty/<tty>/device leading
// into the USB device's folder with its descriptors, and an FTDI chip's latency timer.
#include "settings/UsbAdapters.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class FakeDeviceTree {
public:
    struct Usb {
        QString manufacturer;  // empty: the descriptor has none
        QString product;
        QString vendorId;  // "0403"
        QString productId;
        std::optional<int> latencyTimerMs;
        bool acm = false;  // CDC-ACM: the tty hangs off the interface itself
    };

    bool IsValid() const { return dir_.isValid(); }
    DeviceRoots Roots() const { return {dir_.filePath(QStringLiteral("dev")), dir_.filePath(QStringLiteral("sys"))}; }
    QString Dev(const QString& name) const { return dir_.filePath(QStringLiteral("dev/") + name); }

    // The tty node /dev/<kernel> (a plain file stands in for it).
    bool AddNode(const QString& kernel) { return Write(Dev(kernel), QByteArray()); }
    // /dev/serial/by-id/<stable> -> ../../<kernel>, as udev links it.
    bool AddStableName(const QString& stable, const QString& kernel)
    {
        const QString byId = Dev(QStringLiteral("serial/by-id"));
        return QDir().mkpath(byId) && QFile::link(QStringLiteral("../../") + kernel, byId + u'/' + stable);
    }
    // The tty's sysfs entries under USB device number n (bus 1, port n).
    bool AddSysfs(const QString& kernel, int n, const Usb& usb)
    {
        const QString device = dir_.filePath(QStringLiteral("sys/devices/pci0000:00/0000:00:14.0/usb1/1-%1").arg(n));
        const QString interface = device + QStringLiteral("/1-%1:1.0").arg(n);
        const QString ttyDevice = usb.acm ? interface : interface + u'/' + kernel;
        const QString classDir = dir_.filePath(QStringLiteral("sys/class/tty/") + kernel);
        bool ok = QDir().mkpath(ttyDevice) && QDir().mkpath(classDir)
            && QFile::link(ttyDevice, classDir + QStringLiteral("/device"))
            && Write(device + QStringLiteral("/idVendor"), usb.vendorId.toLatin1() + '\n')
            && Write(device + QStringLiteral("/idProduct"), usb.productId.toLatin1() + '\n')
            && Write(device + QStringLiteral("/product"), usb.product.toUtf8() + '\n');
        if (ok && !usb.manufacturer.isEmpty())
            ok = Write(device + QStringLiteral("/manufacturer"), usb.manufacturer.toUtf8() + '\n');
        if (ok && usb.latencyTimerMs)
            ok = Write(ttyDevice + QStringLiteral("/latency_timer"), QByteArray::number(*usb.latencyTimerMs) + '\n');
        return ok;
    }
    // All three: the node, its stable name and its sysfs entries.
    bool AddAdapter(const QString& stable, const QString& kernel, int n, const Usb& usb)
    {
        return AddNode(kernel) && AddStableName(stable, kernel) && AddSysfs(kernel, n, usb);
    }

private:
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir dir_;
};
