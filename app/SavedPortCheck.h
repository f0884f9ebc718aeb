#pragma once
// At start-up, after the port probe: whether the port saved last still leads to a
// device. An adapter that was unplugged, or came back under another kernel name, leaves
// a saved "/dev/ttyUSB0" or "COM34" pointing at nothing; the log says so at once and
// lists the ports that are there, before a Read fails on it.
#include "settings/PortProbe.h"

#include <QString>

// The log line for a saved port name whose device is not there; empty when it is, or
// when the name stands for no device at all (the download says that itself).
QString SavedPortNote(const QString& savedName, const QList<PortDetails>& ports);
