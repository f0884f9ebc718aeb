/*
 * Matches candidate names against the serial ports the system lists, tries to open the matches and
 * saves the names that opened. SystemProbeSource gathers the inputs, ProbePorts turns them into
 * rows, and RebuildPortList writes the rows to the settings and reads the section back. Ports,
 * candidates and adapters are joined by their device, with links resolved first where the device
 * is a file. SystemPortsPresent takes the same path without the opening step and without touching
 * the settings.
 */
#include "settings/PortProbe.h"

#include "settings/ComNames.h"

#include <QFileInfo>
#include <QHash>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

const QString kSection = QStringLiteral("COM-ports");

// Symlinks (/dev/serial/by-id/..., a test's link to a pty) and the real node are one port.
QString DeviceKey(const QString& device)
{
    // The canonical path is empty when the file does not exist. The name itself then serves as
    // key, so that unresolvable devices do not all fall together under one empty key.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

// Padded to four digits: 0x403 gives "0403".
QString Hex4(quint16 id) { return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')); }

// Leaves name and device alone: the row keeps the path by which the candidate reached the port,
// which may be a link.
void CopyFacts(const SerialPortFacts& facts, PortDetails& row)
{
    row.description = facts.description;
    row.manufacturer = facts.manufacturer;
    row.vendorId = facts.vendorId;
    row.productId = facts.productId;
    row.isSerialPort = true;
}

// The adapter's stable name for the row, and what sysfs knows that the system's list
// did not.
void CopyAdapter(const UsbAdapter& adapter, PortDetails& row)
{
    // The row's name later becomes a key in the settings file, so a stable name that cannot serve
    // as one leaves the COM name in place.
    if (UsableAsSettingsKey(adapter.stableName))
        row.name = adapter.stableName;
    // Only gaps are filled, so CopyFacts must run before this for the system's list to take
    // precedence.
    if (row.description.isEmpty())
        row.description = adapter.product;
    if (row.manufacturer.isEmpty())
        row.manufacturer = adapter.manufacturer;
    if (!row.vendorId)
        row.vendorId = adapter.vendorId;
    if (!row.productId)
        row.productId = adapter.productId;
    row.latencyTimerMs = adapter.latencyTimerMs;
}

}  // namespace

QString UsbIdsText(const PortDetails& port)
{
    if (!port.vendorId && !port.productId)
        return {};
    return (port.vendorId ? Hex4(*port.vendorId) : QStringLiteral("????")) + QLatin1Char(':')
        + (port.productId ? Hex4(*port.productId) : QStringLiteral("????"));
}

QString AdapterText(const PortDetails& port)
{
    QStringList parts;
    if (!port.description.isEmpty())
        parts << port.description;
    // With an empty description the maker stands alone. The comparison heeds case, so "ftdi" in
    // the description does not hide "FTDI".
    if (!port.manufacturer.isEmpty() && !port.description.contains(port.manufacturer))
        parts << port.manufacturer;
    return parts.join(QStringLiteral(", "));
}

QString PortSummary(const PortDetails& port)
{
    QStringList parts{port.device};
    if (const QString adapter = AdapterText(port); !adapter.isEmpty())
        parts << adapter;
    const QString ids = UsbIdsText(port);
    if (!ids.isEmpty())
        parts << QStringLiteral("USB ") + ids;
    return parts.join(QStringLiteral(", "));
}

QString TryOpenExclusive(const QString& device)
{
    QSerialPort port;
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite)) {
        // An empty text means success to the caller, so a failure without a message must get one
        // here.
        const QString why = port.errorString();
        return why.isEmpty() ? QStringLiteral("cannot be opened") : why;
    }
    port.close();
    return {};
}

ProbeSource SystemProbeSource()
{
    ProbeSource source;
    // Names without a device are dropped: on Linux COM1 to COM96 remain, on Windows all 256.
    for (int n = 0; n <= 255; ++n) {
        const QString name = PortNameForNumber(n);
        const QString device = DevicePathForPortName(name);
        if (!device.isEmpty())
            source.candidates.append({name, device});
    }
    // Asked once: the list costs a scan of the system's tty devices.
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        SerialPortFacts facts;
        facts.device = info.systemLocation();
        facts.description = info.description();
        facts.manufacturer = info.manufacturer();
        // The getter returns 0 when there is no id, so the check keeps "unknown" apart from a real
        // number.
        if (info.hasVendorIdentifier())
            facts.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            facts.productId = info.productIdentifier();
        source.serialPorts.append(facts);
    }
    source.tryOpen = TryOpenExclusive;
    source.adapters = ListUsbAdapters();
    return source;
}

QList<PortDetails> ProbePorts(const ProbeSource& source)
{
    QHash<QString, qsizetype> serialByKey;
    // The index is stored, not the facts, because it also addresses the port's entry in the
    // reached list below.
    for (qsizetype i = 0; i < source.serialPorts.size(); ++i)
        serialByKey.insert(DeviceKey(source.serialPorts[i].device), i);
    // The pointers refer into source.adapters, which stays unchanged for the whole call.
    QHash<QString, const UsbAdapter*> adapterByKey;
    for (const UsbAdapter& adapter : source.adapters)
        adapterByKey.insert(DeviceKey(adapter.device), &adapter);
    auto tryOpen = [&source](PortDetails& row) {
        // The reason decides the outcome: opened is true only when whyNot is empty. Without a
        // tryOpen function the row says "not tried" and counts as not opened.
        row.whyNot = source.tryOpen ? source.tryOpen(row.device) : QStringLiteral("not tried");
        row.opened = row.whyNot.isEmpty();
    };

    QList<PortDetails> rows;
    QList<bool> reached(source.serialPorts.size(), false);
    for (const PortCandidate& candidate : source.candidates) {
        if (candidate.device.isEmpty())
            continue;
#ifdef Q_OS_WIN
        // Windows device names ("\\.\COM3") are no files; there the system's list decides.
        const auto found = serialByKey.constFind(candidate.device);
        if (found == serialByKey.constEnd())
            continue;
#else
        if (!QFileInfo::exists(candidate.device))
            continue;
        const auto found = serialByKey.constFind(DeviceKey(candidate.device));
#endif
        PortDetails row;
        row.name = candidate.name;
        row.device = candidate.device;
        if (found == serialByKey.constEnd()) {
            // A device node with no listed port still gets a row, but is never opened and keeps
            // isSerialPort false.
            row.whyNot = QStringLiteral("not a serial port (no hardware behind the device)");
        } else {
            // Marked before the attempt to open, so a busy port is not listed a second time by the
            // loop below.
            reached[*found] = true;
            CopyFacts(source.serialPorts[*found], row);
            if (const UsbAdapter* adapter = adapterByKey.value(DeviceKey(candidate.device)))
                CopyAdapter(*adapter, row);
            // Opening goes by row.device, so the stable name that may just have replaced the COM
            // name has no effect on it.
            tryOpen(row);
        }
        rows.append(row);
    }
    // Second pass, for listed ports no candidate led to. "/dev/ttyUSB40" lies beyond the COM
    // numbers, so its row has a name only if an adapter supplies one.
    for (qsizetype i = 0; i < source.serialPorts.size(); ++i) {
        if (reached[i])
            continue;
#ifndef Q_OS_WIN
        // Unplugged between the system's listing and now.
        if (!QFileInfo::exists(source.serialPorts[i].device))
            continue;
#endif
        PortDetails row;
        row.device = source.serialPorts[i].device;
        CopyFacts(source.serialPorts[i], row);
        if (const UsbAdapter* adapter = adapterByKey.value(DeviceKey(row.device)))
            CopyAdapter(*adapter, row);
        if (row.name.isEmpty())
            row.whyNot = QStringLiteral("no COM name reaches it; type its device path");
        else
            tryOpen(row);
        rows.append(row);
    }
    return rows;
}

QStringList PortsPresent(const QList<PortDetails>& rows)
{
    QStringList present;
    for (const PortDetails& row : rows) {
        // Whether the port opened does not matter here: a port in use by another program is
        // present all the same.
        if (!row.isSerialPort)
            continue;
        // Both places are filled in one call, so a "%2" inside the name would not be taken for a
        // place to fill.
        present << (row.name.isEmpty() || row.name == row.device ? row.device
                                                                 : QStringLiteral("%1 (%2)").arg(row.name, row.device));
    }
    return present;
}

QStringList SystemPortsPresent()
{
    ProbeSource source = SystemProbeSource();
    // With the function removed the rows still carry isSerialPort, which is all PortsPresent needs
    // besides the names.
    source.tryOpen = nullptr;
    return PortsPresent(ProbePorts(source));
}

PortListResult RebuildPortList(SettingsStore& store, const ProbeSource& source)
{
    PortListResult result;
    // The probe comes before the erase, so the old section stays in the file while ports are being
    // opened.
    result.details = ProbePorts(source);
    QString error;
    // Erasing first drops the names that no longer open. If it is refused, ok is false and no
    // write below is tried.
    bool ok = store.EraseSection(kSection, &error);
    QStringList opened;
    for (const PortDetails& row : std::as_const(result.details)) {
        if (!row.opened || row.name.isEmpty())
            continue;
        // Collected even after a refused write, since this list is the fallback result.
        opened << row.name;
        // After one refusal the rest would be refused too: one message is enough.
        // A COM name keeps its number; a stable name notes the device it led to.
        if (ok) {
            // COM33 is written as "COM33=33". A stable name has no number, so the -1 selects the
            // device path as its value.
            const int n = PortNumberFromName(row.name);
            ok = store.WriteString(kSection, row.name, n >= 0 ? QString::number(n) : row.device, &error);
        }
    }
    if (ok) {
        result.listed = store.ReadSection(kSection);
    } else {
        // The file may now hold only part of the names, so the list comes from the probe and not
        // from the section.
        result.listed = opened;
        result.error = error;
    }
    return result;
}
