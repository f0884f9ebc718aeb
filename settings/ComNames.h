#pragma once
// Port names as the operator and settings.ini know them ("COM3") and the devices
// behind them.
//
// On Linux "COM" + n is fixed to a device by number, the numbering Wine gives a usual
// machine, so that names do not move when adapters come and go:
//   COM1-COM32 -> /dev/ttyS0-31, COM33-COM64 -> /dev/ttyUSB0-31, COM65-COM96 -> /dev/ttyACM0-31,
// other numbers -> no device. "com3" is COM3 (Windows names ignore case); "COM03" is no
// COM name. A name holding '/' is a device path and used as it is, so a simulator's
// pseudo-terminal or /dev/ttyUSB40 can be typed. On Windows the device is "\\.\" + name.
#include <QString>

// The device to open for a port name; empty when the name has none.
QString DevicePathForPortName(const QString& name);
// "COM" + n in decimal.
QString PortNameForNumber(int n);
// n for "COM" + n (any letter case, no leading zeros, no blanks); -1 for any other name.
int PortNumberFromName(const QString& name);
