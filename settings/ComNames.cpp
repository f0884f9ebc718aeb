/*
 * Converts between port numbers, "COM" names and the device to open. A name that already holds a
 * path goes through unchanged; off Windows the rest are parsed to a number, and the parser's -1
 * falls outside each range below, so a bad name ends as an empty path.
 */
#include "settings/ComNames.h"

QString PortNameForNumber(int n) { return QStringLiteral("COM") + QString::number(n); }

int PortNumberFromName(const QString& name)
{
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return -1;
    const QString digits = name.mid(3);
    // Ten digits already overflow int: such a name is no port number.
    if (digits.isEmpty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == QLatin1Char('0')))
        return -1;
    // QChar::isDigit would also accept the digits of other scripts, so the range is compared
    // directly.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return digits.toInt();
}

QString DevicePathForPortName(const QString& name)
{
    if (name.isEmpty())
        return {};
#ifdef Q_OS_WIN
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        return name;
    // Windows opens COM10 and above only with this prefix; COM1 to COM9 accept it too.
    return QStringLiteral("\\\\.\\") + name;
#else
    if (name.contains(QLatin1Char('/')))
        return name;
    const int n = PortNumberFromName(name);
    if (n >= 1 && n <= 32)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (n >= 33 && n <= 64)
        return QStringLiteral("/dev/ttyUSB%1").arg(n - 33);
    if (n >= 65 && n <= 96)
        return QStringLiteral("/dev/ttyACM%1").arg(n - 65);
    return {};
#endif
}
