#pragma once
// USB serial adapters as Linux describes them: the stable name udev gives each one under
// /dev/serial/by-id (it follows the adapter from socket to socket, where ttyUSB0 may come
// back as ttyUSB1), the kernel device it leads to now, and from sysfs the adapter's maker,
// product, USB ids and, for an FTDI chip, its latency timer.
//
// Both roots come in DeviceRoots, so tests build a fake /dev and /sys in a temporary
// folder.
#include <QList>
#include <QString>

#include <optional>

struct DeviceRoots {
    QString dev = QStringLiteral("/dev");
    QString sys = QStringLiteral("/sys");
};

struct UsbAdapter {
    QString stableName;  // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
    QString device;      // where the name leads now: "/dev/ttyUSB0"
    QString kernelName;  // "ttyUSB0"
    QString manufacturer;
    QString product;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    std::optional<int> latencyTimerMs;  // sysfs's latency_timer, where the driver has one
};

// Every by-id name whose device is there, in name order. A name that leads nowhere (an
// adapter pulled a moment ago) is left out.
QList<UsbAdapter> ListUsbAdapters(const DeviceRoots& roots = DeviceRoots());

// A stable name can stand as a key of settings.ini's COM-ports section only when the
// file's syntax cannot misread it (udev lets '=' through into a serial number).
bool UsableAsSettingsKey(const QString& name);
